qv7391API_attributes_eng = {}
local attributes = {}
function qv7391API_attributes_eng.getAttribute(id)
  return attributes[id]
end
return qv7391API_attributes_eng
