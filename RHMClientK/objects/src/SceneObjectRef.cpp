#include "objects/SceneObjectRef.h"

#include <mutex>
#include <vector>

namespace {

// Objects are deleted by the game pass and by the server's calls; a loader thread may
// delete what it built, so the list is guarded.
std::mutex g_mutex;
SceneObjectRef* g_first = nullptr;

} // namespace

void SceneObjectRef::set(void* object)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    if (object == m_object) return;
    if (m_object) {
        if (m_prev) m_prev->m_next = m_next;
        else g_first = m_next;
        if (m_next) m_next->m_prev = m_prev;
        m_prev = m_next = nullptr;
    }
    m_object = object;
    if (m_object) {
        m_next = g_first;
        if (g_first) g_first->m_prev = this;
        g_first = this;
    }
}

void ForgetSceneObject(const void* object)
{
    std::vector<std::function<void()>> tell;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        for (SceneObjectRef* r = g_first; r;) {
            SceneObjectRef* next = r->m_next;
            if (r->m_object == object) {
                if (r->m_prev) r->m_prev->m_next = r->m_next;
                else g_first = r->m_next;
                if (r->m_next) r->m_next->m_prev = r->m_prev;
                r->m_prev = r->m_next = nullptr;
                r->m_object = nullptr;
                if (r->m_onGone) tell.push_back(r->m_onGone);
            }
            r = next;
        }
    }
    // Told outside the lock: a holder may set other references in its answer.
    for (const auto& f : tell) f();
}
