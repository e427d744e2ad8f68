-- Stands in for darktable's Lua module: keeps the registered export targets, runs commands
-- through the shell as darktable does (answering system()'s status), and records imports and
-- messages.
local darktable = { storages = {}, imported = {}, messages = {} }

darktable.configuration = { api_version_major = 9 }
darktable.control = {}
darktable.database = {}

function darktable.control.execute(command)
  local _, how, code = os.execute(command)
  if how == "exit" then
    return code * 256
  end
  return code
end

function darktable.register_storage(plugin_name, name, store, finalize, supported, initialize)
  darktable.storages[plugin_name] = {
    name = name, store = store, finalize = finalize, supported = supported, initialize = initialize
  }
end

function darktable.print(message)
  table.insert(darktable.messages, message)
end

function darktable.database.import(path)
  local image = { path = path }
  function image:group_with(other)
    self.group_leader = other
  end
  table.insert(darktable.imported, image)
  return image
end

return darktable
