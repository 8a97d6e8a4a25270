// Counts heap allocations made by this test program (operator new, and the
// malloc family where it can be interposed, i.e. outside sanitizer builds).
#pragma once

long AllocationCount();
