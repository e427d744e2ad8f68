-- quorvel-payload: written by Quorvel's plug-in installer, which replaces or removes this file.
--
-- The export target "Quorvel". darktable writes each photo as a 16-bit TIFF; the file moves into
-- a private temporary folder and Quorvel edits it in plug-in mode while the export waits. After
-- OK (Quorvel ends with status 0) the result moves beside the original as a free
-- "<name>_quorvel.tif", is imported and grouped with the original; otherwise it is deleted.
--
-- darktable runs commands through a shell, so every word of a command is quoted here. The round
-- trip (quorvel.edit) takes the command runner as an argument and can be tried without darktable.
local dt = require "darktable"

local quorvel = {}

-- The Quorvel program this plug-in starts, filled in when the plug-in is installed.
quorvel.program = "@QUORVEL_PROGRAM@"

-- The status a shell reports for a command it could not find or start.
local cannot_start_status = 127
-- Bytes copied at a time when a file moves to another file system.
local copy_chunk = 1024 * 1024

-- A single word for a POSIX shell: the text in single quotes, each quote in it written as '\''.
function quorvel.shell_quote(text)
  return "'" .. (text:gsub("'", [['\'']])) .. "'"
end

-- The command that edits path in Quorvel.
function quorvel.command(program, path)
  return quorvel.shell_quote(program) .. " -TLPluginMode " .. quorvel.shell_quote(path)
end

local function exists(path)
  local file = io.open(path, "rb")
  if file then
    file:close()
    return true
  end
  return false
end

local function base_name(path)
  return path:match("([^/]*)$")
end

local function without_extension(name)
  return (name:gsub("%.[^.]*$", ""))
end

-- The first free name of "<name>_quorvel.tif", "<name>_quorvel_2.tif", ... in folder.
function quorvel.free_name(folder, original_name)
  local base = folder .. "/" .. without_extension(original_name) .. "_quorvel"
  local candidate = base .. ".tif"
  local number = 2
  while exists(candidate) do
    candidate = base .. "_" .. number .. ".tif"
    number = number + 1
  end
  return candidate
end

local function copy_file(from, to)
  local input = io.open(from, "rb")
  if not input then
    return false
  end
  local output = io.open(to, "wb")
  if not output then
    input:close()
    return false
  end
  local written = true
  while written do
    local chunk = input:read(copy_chunk)
    if not chunk then
      break
    end
    written = output:write(chunk) ~= nil
  end
  input:close()
  return output:close() and written
end

-- Moves a file, copying it when it has to cross file systems. Nothing is left half-made at `to`.
local function move_file(from, to)
  if os.rename(from, to) then
    return true
  end
  if copy_file(from, to) then
    os.remove(from)
    return true
  end
  os.remove(to)
  return false
end

-- A new folder only this user can enter; nil when it cannot be made. mkdir fails rather than
-- use a folder that someone else made at the name in between.
local function private_folder(execute)
  local name = os.tmpname()
  os.remove(name)
  if execute("mkdir -m 700 " .. quorvel.shell_quote(name)) ~= 0 then
    return nil
  end
  return name
end

-- The round trip of one exported file: Quorvel edits it while this waits. After OK the result is
-- moved to a free name beside the original and its path is the answer; otherwise the answer is
-- nil and the file is gone. execute runs a shell command and answers its status (0 for success).
function quorvel.edit(exported, original_folder, original_name, execute, program)
  local folder = private_folder(execute)
  if not folder then
    os.remove(exported)
    return nil
  end
  local path = folder .. "/" .. base_name(exported)
  local kept = nil
  if move_file(exported, path) then
    local status = execute(quorvel.command(program or quorvel.program, path))
    if status == 0 then
      local target = quorvel.free_name(original_folder, original_name)
      if move_file(path, target) then
        kept = target
      end
    elseif status // 256 == cannot_start_status then
      dt.print("Quorvel could not start")
    end
  end
  os.remove(exported)
  os.remove(path)
  os.remove(folder)
  return kept
end

local function store(storage, image, format, filename)
  local kept = quorvel.edit(filename, image.path, image.filename, dt.control.execute)
  if not kept then
    return
  end
  local edited = dt.database.import(kept)
  if edited then
    edited:group_with(image)
  end
end

local function supported(storage, format)
  return format.extension == "tif"
end

local function initialize(storage, format)
  format.bpp = 16
  return nil
end

dt.register_storage("quorvel", "Quorvel", store, nil, supported, initialize)

return quorvel
