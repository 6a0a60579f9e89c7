/*
 * Gives its object a fixed name when the component starts.
 */
#include "core/qv_coin.h"

namespace fourteen {

void QV_Coin::Start() { gameObject().name = "NewCoin"; }

}  // namespace fourteen
