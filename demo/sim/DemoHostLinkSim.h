// The demo's host link on the chip model: no characters arrive; each poll
// is reported to the runner, which paces it and may stop an idle program.
#pragma once

extern void (*g_demoHostPollHook)();
