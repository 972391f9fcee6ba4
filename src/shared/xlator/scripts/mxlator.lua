-- The translator module: static descriptions from error tables and folders, dynamic
-- descriptions from the JSON error description.
local cjson = require "cjson"
local utils = require "qvxlatorluautils"
local utilities = require "qvmxl_utilities"

mxlator = {}

mxlator.ThreeLetterLngStrings = { "eng", "fra", "deu", "jpn", "kor", "chs" }

local kUnsupportedFormat = -52029

local attributeIdUsages = {
  kUsageTypeAttributeId = true,
  kUsageTypeAttributeIdentifier = true,
  kUsageTypeAffectedAttribute = true,
  kUsageTypeConflictingAttr = true,
  kUsageTypeConflictingProperty = true,
}

local function tryRequire(module)
  local ok, result = pcall(require, module)
  if ok then
    return result
  end
  return nil
end

local function settings()
  return qvxlatorlua_settings or {}
end

function mxlator.getStaticDesc(code, lang, ade)
  local separator = package.config:sub(1, 1)
  local short = mxlator.ThreeLetterLngStrings[lang + 1] or "zzz"
  local folderName = utilities.convertLangShortToLong(short)
  local config = settings()
  local sharedFolder = utils.expandPath(qvxlatorlua_name, config.qvSharedErrorsDir)
  code = qvmxl_unmapErrorCode(code)

  local description
  local errorTable = tryRequire("errors_" .. short)
  if not errorTable and short ~= "eng" then
    errorTable = tryRequire("errors_eng")
  end
  if type(errorTable) == "table" and type(errorTable.getString) == "function" then
    description = errorTable.getString(code)
  end

  if description == nil and config.ZQErrorsDir ~= nil and config.driverName ~= nil then
    local driverFolder = utils.expandPath(qvxlatorlua_name, config.ZQErrorsDir) .. separator .. config.driverName
        .. separator
    local ok, found = pcall(utils.findErrorDescriptionFromDir, driverFolder .. folderName, code)
    if ok then
      description = found
    end
    if description == nil and folderName ~= "English" then
      ok, found = pcall(utils.findErrorDescriptionFromDir, driverFolder .. "English", code)
      if ok then
        description = found
      end
    end
  end

  if description == nil then
    local ok, found = pcall(utils.findErrorDescriptionFromErrorsDir, sharedFolder, code, lang)
    if ok then
      description = found
    end
  end
  if description == nil then
    local ok, found = pcall(utils.findErrorDescriptionFromErrorsDir, sharedFolder, code, 0)
    if ok then
      description = found
    end
  end
  if description == nil then
    description = "Error description not found"
  end
  return utils.mbsToUtf8(lang, description)
end

local function loadAttributeTable(short)
  local driver = settings().driverName
  local module = driver and (driver .. "_attributes_" .. short) or "qvmxl_defaultAttrTable"
  local attributes = tryRequire(module)
  if not attributes and short ~= "eng" and driver then
    module = driver .. "_attributes_eng"
    attributes = tryRequire(module)
  end
  if not attributes then
    module = "qvmxl_defaultAttrTable"
    attributes = tryRequire(module)
  end
  if not attributes then
    return nil, "Cannot load " .. module .. "\n"
  end
  return attributes, ""
end

local function loadDictionary(short)
  local dictionary = tryRequire("commonTerms_" .. short)
  if not dictionary and short ~= "eng" then
    dictionary = tryRequire("commonTerms_eng")
  end
  return dictionary
end

local function isList(value)
  return type(value) == "table"
end

function mxlator.getDynamicDesc(errjson, lang, ade, format)
  if format ~= "json1" then
    return kUnsupportedFormat
  end
  local context = cjson.decode(errjson)

  local short = mxlator.ThreeLetterLngStrings[lang + 1]
  if not short then
    short = "zzz"
    lang = 0
  end
  local attributes, internalError = loadAttributeTable(short)
  local dictionary = loadDictionary(short)

  local function term(s)
    if dictionary then
      local text = dictionary.getString(s)
      if text ~= nil then
        return text
      end
    end
    return s
  end

  -- Identifiers are 32-bit: "%08X" formats a C long, which would show sixteen digits for a
  -- malformed identifier outside 32 bits, so only its low 32 bits are formatted.
  local function low32(n)
    if n == nil then
      return n
    end
    if n ~= n or n == math.huge or n == -math.huge then
      return 0
    end
    n = n < 0 and math.ceil(n) or math.floor(n)
    return n % 4294967296
  end

  local function attribute(x)
    local id = string.format("%08X", low32(tonumber(x)))
    local entry = attributes and attributes.getAttribute(id)
    if entry then
      return entry
    end
    return { shortName = "0x" .. id, enums = {} }
  end

  local function enumName(entry, value)
    local name = entry.enums and entry.enums[tostring(value)]
    if name ~= nil then
      return utils.mbsToUtf8(lang, name)
    end
    return tostring(value)
  end

  local dynamic = {}
  local info = type(context) == "table" and context.translator_info
  if type(info) == "table" and type(info.ordered_data) == "table" then
    for _, v in ipairs(info.ordered_data) do
      if type(v) == "table" and v.type == "usage" then
        local element = { type = "usage", key = utils.mbsToUtf8(lang, term(v.usage)) }
        local isAttributeId = attributeIdUsages[v.usage]
        if type(v.value_type) ~= "table" then
          if not isList(v.value) then
            if isAttributeId then
              element.value = utils.mbsToUtf8(lang, attribute(v.value).shortName)
            else
              element.value = tostring(v.value)
            end
          else
            local values = {}
            for i, item in ipairs(v.value) do
              if isAttributeId then
                values[i] = utils.mbsToUtf8(lang, tostring(attribute(item).shortName))
              else
                values[i] = tostring(item)
              end
            end
            element.value = values
          end
        elseif v.value_type.type == "enum" then
          local entry = attribute(v.value_type.id)
          if isList(v.value) then
            local values = {}
            for i, item in ipairs(v.value) do
              values[i] = enumName(entry, item)
            end
            element.value = values
          else
            element.value = enumName(entry, v.value)
          end
        end
        dynamic[#dynamic + 1] = element
      elseif type(v) == "table" and v.type == "elaboration" then
        dynamic[#dynamic + 1] = { type = "elaboration", value = utils.mbsToUtf8(lang, term(v.usage)) }
      elseif type(v) == "table" and v.type == "header" then
        dynamic[#dynamic + 1] = { type = "header", value = utils.mbsToUtf8(lang, term(v.usage)) }
      elseif type(v) == "table" and v.type == "empty" then
        dynamic[#dynamic + 1] = { type = "empty" }
      end
    end
  end

  local debugList = {}
  if type(context) == "table" then
    if context.component ~= nil then
      debugList[#debugList + 1] = { type = "usage", key = "Component", value = context.component }
    end
    if context.file ~= nil then
      debugList[#debugList + 1] = { type = "usage", key = "File", value = context.file }
    end
    if context.line ~= nil then
      debugList[#debugList + 1] = { type = "usage", key = "Line", value = tostring(context.line) }
    end
  end
  if internalError ~= "" then
    debugList[#debugList + 1] = { type = "usage", key = "internal_error_string", value = internalError }
  end
  local rest = context
  if type(context) == "table" then
    rest = {}
    for k, v in pairs(context) do
      if k ~= "translator_info" and k ~= "component" and k ~= "file" and k ~= "line" then
        rest[k] = v
      end
    end
  end
  debugList[#debugList + 1] = { type = "usage", key = "rest_of_input_json", value = cjson.encode(rest) }

  return cjson.encode({ dynamic = dynamic, debug = debugList })
end

return mxlator
