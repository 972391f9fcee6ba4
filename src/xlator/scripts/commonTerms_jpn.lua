usageTypes_jpn = {}
local terms = {}
function usageTypes_jpn.getString(term)
  return terms[term]
end
return usageTypes_jpn
