-- Language names of the translation scripts.
qvmxl_utilities = {}

local longNames = {
  eng = "English",
  fra = "French",
  deu = "German",
  jpn = "Japanese",
  kor = "Korean",
  chs = "ChineseS",
  zzz = "Zzzzzzz",
}

-- An unknown short name keeps the answer of the previous call.
local lastLongName

function qvmxl_utilities.convertLangShortToLong(short)
  local long = longNames[short]
  if long ~= nil then
    lastLongName = long
  end
  return lastLongName
end

return qvmxl_utilities
