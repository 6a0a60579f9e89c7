/*
 * Names a goal target, so value 3 gives "Lvl_3".
 */
#include "progression/adven_types.h"

namespace fourteen {

std::string Target_ADvenName(Target_ADven t) {
    int i = static_cast<int>(t);
    return i == 0 ? "All" : "Lvl_" + std::to_string(i);
}

}  // namespace fourteen
