// Keeps Mesa's GL driver loaded until the test program exits, so that LeakSanitizer can name
// the module of what the driver still holds then (tests/support/lsan.supp lets that go) and
// still checks everything else. Call before the first GL context of a suite.
#pragma once

namespace rf::test {

void KeepGlDriverLoaded();

}  // namespace rf::test
