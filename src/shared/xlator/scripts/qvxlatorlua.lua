-- Entry script of the Lua translator: sets up the environment from the registration
-- information and names the translator module.
local json = require "json"
local lfs = require "lfs"
local utils = require "qvxlatorluautils"

qvxlatorlua_name = nil
qvxlatorlua_xlator = nil
qvxlatorlua_settings = {}

-- A failure of the native side arrives as its JSON description, which already says what is
-- missing (a registry file, a folder): it passes on as it is, since where the script stood would
-- only bury that. Faults of the scripts themselves get the stack traceback.
function qvxlatorlua_errHandler(message)
  if type(message) == "string" and message:sub(1, 1) == "{" then
    return message
  end
  return tostring(message) .. "\n" .. debug.traceback()
end

-- A folder or file that someone else could write to would let them run code inside the driver:
-- through its permission bits, or because it belongs to another user.
local function writableByOthers(path)
  local attributes = lfs.attributes(path)
  if type(attributes) ~= "table" or type(attributes.permissions) ~= "string" then
    return true
  end
  if attributes.uid ~= 0 and attributes.uid ~= utils.processUser() then
    return true
  end
  local permissions = attributes.permissions
  return permissions:sub(5, 5) == "w" or permissions:sub(8, 8) == "w"
end

local function stripSlashes(path)
  return (path:gsub("/+$", ""))
end

-- "//" and "/./" name the same folder as "/": folded, so that no spelling hides where a path leads.
local function normalized(path)
  path = path:gsub("/+", "/")
  local count
  repeat
    path, count = path:gsub("/%./", "/")
  until count == 0
  return (path:gsub("/%.$", "/"))
end

local function temporaryFolder(name)
  local ok, folder = pcall(utils.lookupVariable, name, "_tempDir")
  if ok and type(folder) == "string" and folder ~= "" then
    return stripSlashes(normalized((folder:gsub("\\", "/"))))
  end
  return "/tmp"
end

local function isInside(path, folder)
  return path == folder or path:sub(1, #folder + 1) == folder .. "/"
end

local function acceptedFolder(name, folder)
  if folder:sub(1, 1) ~= "/" or folder:find("/%.%./") or folder:find("/%.%.$") then
    return false
  end
  if isInside(stripSlashes(folder), temporaryFolder(name)) then
    return false
  end
  if lfs.attributes(folder, "mode") ~= "directory" then
    return false
  end
  return not writableByOthers(folder)
end

-- A dotted module name reaches into subfolders of a search folder: each of them must be safe too.
local function writableOnTheWay(pattern, file)
  local path = pattern:match("^(.*/)%?[^/]*$")
  if not path then
    return false
  end
  for part in file:gmatch("([^/]+)/") do
    path = path .. part .. "/"
    if writableByOthers(path) then
      return true
    end
  end
  return false
end

-- Lua's file searcher, refusing module files that others could have written.
local function safeLuaSearcher(module)
  local file = module:gsub("%.", "/")
  local tried = {}
  for pattern in package.path:gmatch("[^;]+") do
    local candidate = pattern:gsub("%?", file)
    local handle = io.open(candidate, "rb")
    if handle then
      handle:close()
      if writableByOthers(candidate) or writableOnTheWay(pattern, file) then
        tried[#tried + 1] = "\n\tfile '" .. candidate .. "' is writable by others"
      else
        local chunk, message = loadfile(candidate)
        if not chunk then
          error("error loading module '" .. module .. "' from file '" .. candidate .. "':\n\t" .. message, 2)
        end
        return chunk
      end
    else
      tried[#tried + 1] = "\n\tno file '" .. candidate .. "'"
    end
  end
  return table.concat(tried)
end

function qvxlatorlua_setupEnv(name, registrationInfo)
  local info = json.decode(registrationInfo)
  if type(info) ~= "table" then
    error("registration information is not an object")
  end
  qvxlatorlua_name = name

  local patterns = {}
  if type(info.qvxlatorlua_path) == "string" then
    for piece in info.qvxlatorlua_path:gmatch("[^;]+") do
      local folder = utils.expandPath(name, piece):gsub("\\", "/")
      if folder:sub(-1) ~= "/" then
        folder = folder .. "/"
      end
      folder = normalized(folder)
      if acceptedFolder(name, folder) then
        patterns[#patterns + 1] = folder .. "?.lua"
      end
    end
  end
  package.path = table.concat(patterns, ";")
  package.cpath = ""
  package.loadlib = nil
  package.loaders[4] = nil
  package.loaders[3] = nil
  package.loaders[2] = safeLuaSearcher

  qvxlatorlua_xlator = require(info.qvxlatorlua_xlator)
  if type(info.qvxlatorlua_settings) == "table" then
    qvxlatorlua_settings = info.qvxlatorlua_settings
  end
end

return qvxlatorlua_setupEnv
