/*
 * Finds the handler for a message at run time. handle goes from the object's own metaclass up
 * through its bases and calls the first map entry whose key range holds the selector, so a derived
 * class overrides its bases; onDefault gets what no map claims. Metaclasses are also registered by
 * name for lookup from a string.
 */
#include "tarvofox/FXObject.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <exception>
#include <map>
#include <string>

namespace {

std::map<std::string, const FXMetaClass*>& Registry()
{
    // Built on the first call, so registration during static initialization works whichever source
    // file is initialized first.
    static std::map<std::string, const FXMetaClass*> registry;
    return registry;
}

FXWarningSink g_sink = nullptr;

} // namespace

const FXMetaClass FXObject::metaClass = {"FXObject", FXObject::manufacture, nullptr, nullptr, 0, sizeof("FXObject")};
static const FXMetaClassInitializer FXObject_initializer(&FXObject::metaClass);

FXObject* FXObject::manufacture() { return new FXObject; }

const FXMapEntry* FXMetaClass::search(FXSelector key) const
{
    for (FXuint i = 0; i < count; ++i)
        if (map[i].keylo <= key && key <= map[i].keyhi) return &map[i];
    return nullptr;
}

bool FXMetaClass::isSubClassOf(const FXMetaClass* other) const
{
    for (const FXMetaClass* m = this; m; m = m->base)
        if (m == other) return true;
    return false;
}

const FXMetaClass* FXMetaClass::getMetaClassFromName(const char* name)
{
    if (!name) return nullptr;
    auto& r = Registry();
    auto it = r.find(name);
    return it == r.end() ? nullptr : it->second;
}

void FXMetaClass::registerClass(const FXMetaClass* mc)
{
    if (mc && mc->name) Registry()[mc->name] = mc;
}

void FXMetaClass::unregisterClass(const FXMetaClass* mc)
{
    if (!mc || !mc->name) return;
    auto& r = Registry();
    auto it = r.find(mc->name);
    // A later class may have been registered under the same name and replaced this one; its entry
    // must stay.
    if (it != r.end() && it->second == mc) r.erase(it);
}

std::size_t FXMetaClass::registeredCount() { return Registry().size(); }

long FXObject::handle(FXObject* sender, FXSelector sel, void* ptr)
{
    for (const FXMetaClass* mc = getMetaClass(); mc; mc = mc->base) {
        if (const FXMapEntry* e = mc->search(sel)) return (this->*(e->func))(sender, sel, ptr);
    }
    return onDefault(sender, sel, ptr);
}

long FXObject::tryHandle(FXObject* sender, FXSelector sel, void* ptr)
{
    try {
        return handle(sender, sel, ptr);
    } catch (const std::exception& e) {
        // Exceptions derived from std::exception end here as a warning and a result of 0; others
        // pass through to the caller.
        fxwarning("%s::handle(%u,%u): %s\n", getClassName(), FXSELTYPE(sel), FXSELID(sel), e.what());
    }
    return 0;
}

void fxwarning(const char* format, ...)
{
    char buf[1024];
    va_list ap;
    va_start(ap, format);
    std::vsnprintf(buf, sizeof buf, format, ap);
    va_end(ap);
    if (g_sink) g_sink(buf);
    else std::fputs(buf, stderr);
}

void fxsetwarningsink(FXWarningSink sink) { g_sink = sink; }
