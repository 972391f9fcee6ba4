usageTypes_kor = {}
local terms = {}
function usageTypes_kor.getString(term)
  return terms[term]
end
return usageTypes_kor
