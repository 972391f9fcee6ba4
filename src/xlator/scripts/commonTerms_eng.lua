usageTypes_eng = {}
local terms = {}
function usageTypes_eng.getString(term)
  return terms[term]
end
return usageTypes_eng
