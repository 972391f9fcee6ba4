usageTypes_chs = {}
local terms = {}
function usageTypes_chs.getString(term)
  return terms[term]
end
return usageTypes_chs
