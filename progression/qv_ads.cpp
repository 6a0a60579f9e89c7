#include "progression/qv_ads.h"

namespace fourteen {

void QV_ADS::Register() { ADS_script = Ref<QV_ADS>(this); }

}  // namespace fourteen
