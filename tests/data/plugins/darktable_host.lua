-- Plays darktable's part for the darktable plug-in: loads the generated plug-in, exports one
-- file through its export target "quorvel" and prints what came back, one "key=value" a line.
-- Arguments: the folder of the original photo, and the file darktable exported.
local dt = require "darktable"
local quorvel = require "quorvel"
local photos, exported = arg[1], arg[2]

local target = dt.storages.quorvel
local tiff = { extension = "tif", bpp = 8 }
print("name=" .. target.name)
print("tiff=" .. tostring(target.supported(nil, tiff)))
print("jpeg=" .. tostring(target.supported(nil, { extension = "jpg" })))
target.initialize(nil, tiff, {}, true, {})
print("bpp=" .. tiff.bpp)

local original = { path = photos, filename = "photo.CR2" }
target.store(nil, original, tiff, exported, 1, 1, true, {})
local edited = dt.imported[1]
print("imported=" .. (edited and edited.path or ""))
print("grouped=" .. tostring(edited ~= nil and edited.group_leader == original))
print("messages=" .. table.concat(dt.messages, "|"))
print("program=" .. quorvel.program)
