// The object model: meta-class records, message maps and dispatch.
//
// Every class has a meta-class record naming it, its factory, its base's record and
// its message map. A message is a selector (type << 16 | id) plus a sender and a data
// pointer; `handle` walks the map of the object's class, then its base's, and so on,
// and calls the first entry whose [low, high] key range holds the selector.
#pragma once

#include <cstddef>

#include "platform/Types.h"
#include "tarvofox/fxdefs.h"

class FXObject;

using FXMapFunc = long (FXObject::*)(FXObject* sender, FXSelector sel, void* ptr);

struct FXMapEntry {
    FXSelector keylo;
    FXSelector keyhi;
    FXMapFunc func;
};

class FXMetaClass {
public:
    const char* name;
    FXObject* (*factory)();
    const FXMetaClass* base;
    const FXMapEntry* map;
    FXuint count;
    FXuint nameSize;

    // First entry of this class's own map that holds the key, or null.
    const FXMapEntry* search(FXSelector key) const;
    bool isSubClassOf(const FXMetaClass* other) const;
    FXObject* makeInstance() const { return factory ? factory() : nullptr; }
    const char* getClassName() const { return name; }

    // The registry of classes known by name.
    static const FXMetaClass* getMetaClassFromName(const char* name);
    static void registerClass(const FXMetaClass* mc);
    static void unregisterClass(const FXMetaClass* mc);
    static std::size_t registeredCount();
};

// Registers a class by name while it exists; one static instance per class makes the
// class known to the toolkit at start-up.
class FXMetaClassInitializer {
public:
    explicit FXMetaClassInitializer(const FXMetaClass* mc) : m_mc(mc) { FXMetaClass::registerClass(mc); }
    ~FXMetaClassInitializer() { FXMetaClass::unregisterClass(m_mc); }
    FXMetaClassInitializer(const FXMetaClassInitializer&) = delete;
    FXMetaClassInitializer& operator=(const FXMetaClassInitializer&) = delete;

private:
    const FXMetaClass* m_mc;
};

class FXObject {
public:
    static const FXMetaClass metaClass;
    static FXObject* manufacture();

    FXObject() = default;
    virtual ~FXObject() = default;
    FXObject(const FXObject&) = delete;
    FXObject& operator=(const FXObject&) = delete;

    virtual const FXMetaClass* getMetaClass() const { return &metaClass; }
    const char* getClassName() const { return getMetaClass()->name; }
    bool isMemberOf(const FXMetaClass* mc) const { return getMetaClass() == mc; }
    bool isKindOf(const FXMetaClass* mc) const { return getMetaClass()->isSubClassOf(mc); }

    // Dispatches through the message maps; 0 when no entry holds the selector or the
    // handler did not handle it.
    virtual long handle(FXObject* sender, FXSelector sel, void* ptr);
    // As handle, but a handler that throws is reported and counts as not handled.
    long tryHandle(FXObject* sender, FXSelector sel, void* ptr);

    long onDefault(FXObject*, FXSelector, void*) { return 0; }
};

// Declares the meta-class members of a class; put it first in the class body.
#define TFX_DECLARE(classname)                                                                                         \
public:                                                                                                                \
    static const FXMetaClass metaClass;                                                                                \
    static FXObject* manufacture();                                                                                    \
    const FXMetaClass* getMetaClass() const override { return &metaClass; }                                            \
                                                                                                                       \
private:

// A map entry for the key range [FXSEL(type, idlo), FXSEL(type, idhi)].
#define TFX_MAPFUNCS(type, idlo, idhi, func)                                                                           \
    FXMapEntry { FXSEL(type, idlo), FXSEL(type, idhi), static_cast<FXMapFunc>(&func) }
#define TFX_MAPFUNC(type, id, func) TFX_MAPFUNCS(type, id, id, func)

// Defines the meta-class record, the factory and the start-up registration.
#define TFX_IMPLEMENT(classname, basename, map, count)                                                                 \
    FXObject* classname::manufacture() { return new classname; }                                                       \
    const FXMetaClass classname::metaClass = {#classname, classname::manufacture,     &basename::metaClass,            \
                                              map,        static_cast<FXuint>(count), sizeof(#classname)};             \
    static const FXMetaClassInitializer classname##_initializer(&classname::metaClass);

// The same for classes that cannot be made empty (no default constructor).
#define TFX_IMPLEMENT_ABSTRACT(classname, basename, map, count)                                                        \
    FXObject* classname::manufacture() { return nullptr; }                                                             \
    const FXMetaClass classname::metaClass = {#classname, classname::manufacture,     &basename::metaClass,            \
                                              map,        static_cast<FXuint>(count), sizeof(#classname)};             \
    static const FXMetaClassInitializer classname##_initializer(&classname::metaClass);

template <typename T, std::size_t N>
constexpr std::size_t TFX_COUNT(const T (&)[N])
{
    return N;
}

// The trace output of the toolkit and the interface code.
void fxwarning(const char* format, ...) RHM_PRINTF(1, 2);
// Replaces the trace sink (tests record it); nullptr restores standard error.
using FXWarningSink = void (*)(const char* line);
void fxsetwarningsink(FXWarningSink sink);
