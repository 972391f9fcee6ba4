usageTypes_fra = {}
local terms = {}
function usageTypes_fra.getString(term)
  return terms[term]
end
return usageTypes_fra
