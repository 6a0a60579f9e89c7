#pragma once
// An account's generated picture: a symmetric five-by-five pattern on a coloured disc, drawn from
// the account id, as SVG text (shapes only, so every SVG rasteriser draws it alike).
#include <string>

namespace fourteen {

std::string AccountPictureSvg(const std::string& accountId);

}  // namespace fourteen
