-- The JSON module of the translation scripts: JSON4Lua's interface (decode raises on malformed
-- input) over the dkjson package.
local dkjson = --@@EMBED@@

json = {}

json.null = dkjson.null

function json.decode(text)
  if type(text) ~= "string" then
    error("json.decode: string expected, got " .. type(text), 2)
  end
  local value, position, message = dkjson.decode(text, 1, json.null)
  if message ~= nil then
    error("json.decode: " .. tostring(message), 2)
  end
  local rest = text:sub(position)
  if rest:find("%S") then
    error("json.decode: unexpected text after the value at position " .. position, 2)
  end
  return value
end

function json.encode(value)
  return dkjson.encode(value)
end

return json
