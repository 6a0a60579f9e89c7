#include "progression/qv_adven.h"

#include <algorithm>

namespace fourteen {

void QV_Adven::Register() { Adven_script = Ref<QV_Adven>(this); }

Type_Tiles QV_Adven::WhyType(const std::string& i) const {
    const auto& cells = LevelNow.Type_Tiles;
    const auto it =
        std::find_if(cells.begin(), cells.end(), [&](const Type_Tiles& t) { return t.name == i; });
    return it != cells.end() ? *it : Type_Tiles{};
}

void QV_Adven::MergeTarget(QV_Tile&) { ++mergeTargetCalls; }

}  // namespace fourteen
