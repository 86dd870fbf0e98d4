/*
 * Answers the library-loading calls from a table in memory. LoadLibraryA finds an entry by name
 * and counts the load; the handle it returns leads GetProcAddress and FreeLibrary back to that
 * entry. The count decides whether a component is visible: at zero, GetModuleHandleA,
 * GetProcAddress and FreeLibrary treat it as not loaded, though its entry and handle remain for
 * the next load.
 */
#include "platform/emu/kernel/components.h"

#include <cstring>

#include "platform/emu/kernel/text.h"

namespace emu {
namespace {

struct Component {
  std::string name;  // with its extension
  std::vector<ComponentFunction> functions;
  bool builtIn = false;
  int loads = 0;
  win::UINT_PTR handle = 0;
};

// ByName and ByHandle return pointers into this vector, which hold only until a component is added
// or erased.
std::vector<Component> components;
win::UINT_PTR nextHandle = 0x10000000;

// The platform's rule: a name without an extension means a ".DLL".
std::string FullName(std::string_view name) {
  std::string full(name);
  if (full.find('.') == std::string::npos) full += ".DLL";
  return full;
}

Component* ByName(const char* name) {
  if (!name || std::strpbrk(name, "/\\:")) return nullptr;  // paths would mean the disk
  std::string full = FullName(name);
  for (Component& component : components)
    if (EqualsIgnoreCase(component.name, full)) return &component;
  return nullptr;
}

Component* ByHandle(win::HMODULE module) {
  for (Component& component : components)
    if (component.handle == reinterpret_cast<win::UINT_PTR>(module)) return &component;
  return nullptr;
}

win::HMODULE HandleOf(const Component& component) { return reinterpret_cast<win::HMODULE>(component.handle); }

}  // namespace

void AddComponent(const std::string& name, std::vector<ComponentFunction> functions, bool builtIn) {
  if (Component* existing = ByName(name.c_str())) {
    // The handle and load count stay, so a module already loaded finds the new functions through
    // its old handle.
    existing->functions = std::move(functions);
    existing->builtIn = builtIn;
    return;
  }
  components.push_back(Component{FullName(name), std::move(functions), builtIn, 0, nextHandle});
  // Handles run 0x10000000, 0x10010000 and so on. ResetComponents does not turn the counter back,
  // so a dropped component's handle is not given to a later one.
  nextHandle += 0x10000;
}

int ComponentLoadCount(const std::string& name) {
  const Component* component = ByName(name.c_str());
  return component ? component->loads : 0;
}

win::HMODULE ProgramModule() { return reinterpret_cast<win::HMODULE>(win::UINT_PTR(0x00400000)); }

void ResetComponents() {
  std::erase_if(components, [](const Component& component) { return !component.builtIn; });
  for (Component& component : components) component.loads = 0;
}

}  // namespace emu

namespace win {

HMODULE WINAPI LoadLibraryA(LPCSTR name) {
  emu::Component* component = emu::ByName(name);
  if (!component) return nullptr;
  ++component->loads;
  return emu::HandleOf(*component);
}

HMODULE WINAPI GetModuleHandleA(LPCSTR name) {
  if (!name) return emu::ProgramModule();
  emu::Component* component = emu::ByName(name);
  return component && component->loads > 0 ? emu::HandleOf(*component) : nullptr;
}

FARPROC WINAPI GetProcAddress(HMODULE module, LPCSTR name) {
  emu::Component* component = emu::ByHandle(module);
  // Lookups by ordinal (a small number in place of the name) are not offered.
  if (!component || component->loads == 0 || reinterpret_cast<UINT_PTR>(name) < 0x10000) return nullptr;
  for (const emu::ComponentFunction& function : component->functions)
    if (function.name == name) return function.address;
  return nullptr;
}

BOOL WINAPI FreeLibrary(HMODULE module) {
  emu::Component* component = emu::ByHandle(module);
  if (!component || component->loads == 0) return FALSE;
  --component->loads;
  return TRUE;
}

}  // namespace win
