-- Plays darktable's part for the darktable plug-in: loads the plug-in, exports one file through
-- its export target "quorvel" and prints what came back, one "key=value" a line, with the status
-- darktable gave for the last command the plug-in ran, the editor (system()'s: an exit code of N
-- is N * 256).
-- Arguments: the original photo's path, the file darktable exported, and optionally the Quorvel
-- to start instead of the plug-in's own.
local dt = require "darktable"
local quorvel = require "quorvel"
local original_path, exported, program = arg[1], arg[2], arg[3]
if program then
  quorvel.program = program
end

local execute = dt.control.execute
local last_status = nil
function dt.control.execute(command)
  last_status = execute(command)
  return last_status
end

local target = dt.storages.quorvel
local tiff = { extension = "tif", bpp = 8 }
print("name=" .. target.name)
print("tiff=" .. tostring(target.supported(nil, tiff)))
print("jpeg=" .. tostring(target.supported(nil, { extension = "jpg" })))
target.initialize(nil, tiff, {}, true, {})
print("bpp=" .. tiff.bpp)

local folder, name = original_path:match("^(.*)/([^/]*)$")
local original = { path = folder, filename = name }
target.store(nil, original, tiff, exported, 1, 1, true, {})
local edited = dt.imported[1]
print("imported=" .. (edited and edited.path or ""))
print("grouped=" .. tostring(edited ~= nil and edited.group_leader == original))
print("messages=" .. table.concat(dt.messages, "|"))
print("program=" .. quorvel.program)
print("status=" .. tostring(last_status))
