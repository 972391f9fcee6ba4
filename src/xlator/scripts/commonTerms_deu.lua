usageTypes_deu = {}
local terms = {}
function usageTypes_deu.getString(term)
  return terms[term]
end
return usageTypes_deu
