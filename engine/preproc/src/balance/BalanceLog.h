#pragma once

namespace imgproc {

// Source tag of the colour balancers' log lines.
inline constexpr const char* kBalanceLogTag = "./preproc/balance//colorbalancer";

} // namespace imgproc
