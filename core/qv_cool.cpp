/*
 * Logs a fixed text for each of five pointer events without looking at the event's data; the press
 * alone returns true, the other four false.
 */
#include "core/qv_cool.h"

#include "engine/log.h"

namespace fourteen {

bool QV_Cool::OnPointerDown(const PointerEvent&) {
    Log::Message("Pointer down");
    return true;
}

bool QV_Cool::OnPointerUp(const PointerEvent&) {
    Log::Message("Pointer up");
    return false;
}

bool QV_Cool::OnPointerEnter(const PointerEvent&) {
    Log::Message("Pointer enter");
    return false;
}

bool QV_Cool::OnPointerExit(const PointerEvent&) {
    Log::Message("Pointer exit");
    return false;
}

bool QV_Cool::OnPointerClick(const PointerEvent&) {
    Log::Message("Pointer click");
    return false;
}

}  // namespace fourteen
