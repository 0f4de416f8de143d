// Text forms of bridge values for diagnostic lines.
#include "engine/sdk/bridge.h"

#include <cstdio>

namespace eng::sdk {

// Renders a boxed argument by visiting the variant, one overload for each alternative; strings
// gain quotes but no escaping.
std::string describe(const BridgeValue& v) {
  struct V {
    std::string operator()(bool b) const { return b ? "true" : "false"; }
    std::string operator()(int i) const { return std::to_string(i); }
    std::string operator()(double d) const {
      char buf[32];
      // Ten significant digits at most, so 2.0 prints as 2, just as an int would.
      std::snprintf(buf, sizeof buf, "%.10g", d);
      return buf;
    }
    std::string operator()(const std::string& s) const { return "\"" + s + "\""; }
  };
  return std::visit(V{}, v);
}

}  // namespace eng::sdk
