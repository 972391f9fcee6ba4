qv7391API_attributes_jpn = {}
local attributes = {}
function qv7391API_attributes_jpn.getAttribute(id)
  return attributes[id]
end
return qv7391API_attributes_jpn
