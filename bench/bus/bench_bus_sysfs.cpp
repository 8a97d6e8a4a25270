// What the real sysfs bus pays: the same bit-banging on value files of a
// temporary GPIO tree, one system call per pin operation (the kernel's GPIO
// files cost more per call than a tmpfs file; these are lower bounds).
#include "BenchClock.h"
#include "BusPins.h"
#include "GpioSysfs.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

int main() {
    char pattern[] = "/tmp/gpio-bench-XXXXXX";
    const char* root = mkdtemp(pattern);
    if (root == nullptr || GpioSysfs_SetRoot(root) != 0) {
        fprintf(stderr, "bench_bus_sysfs: no temporary tree\n");
        return 1;
    }
    const std::string base(root);
    std::ofstream(base + "/export");
    std::ofstream(base + "/unexport");
    for (int gpio : {kGpioSck, kGpioMosi, kGpioMiso, kGpioCsN, kGpioPdN}) {
        const std::string dir = base + "/gpio" + std::to_string(gpio);
        mkdir(dir.c_str(), 0755);
        std::ofstream(dir + "/direction");
        std::ofstream(dir + "/value") << "0";
    }
    MCU_Init(BusProgram::PanelDemo);

    const int ops = 20000;
    const double tWrite = SecondsOf([&] {
        for (int i = 0; i < ops; ++i)
            GpioPin_Write(&g_busPins.sck, i & 1);
    });
    const double tRead = SecondsOf([&] {
        for (int i = 0; i < ops; ++i)
            GpioPin_Read(&g_busPins.miso);
    });
    const int bytes = 1000;
    const double tTx = SecondsOf([&] {
        for (int i = 0; i < bytes; ++i)
            MCU_SPIReadWrite(static_cast<uint8_t>(i));
    });
    const double tRx = SecondsOf([&] {
        for (int i = 0; i < bytes; ++i)
            MCU_SPIRead();
    });
    printf("sysfs pin write: %.2f us, pin read (seek + read): %.2f us\n", 1e6 * tWrite / ops,
           1e6 * tRead / ops);
    printf("transmitted byte (24 writes): %.1f us, received byte (8 reads, 16 writes): %.1f us\n",
           1e6 * tTx / bytes, 1e6 * tRx / bytes);
    printf("32-bit register write (7 bytes): %.0f us; display-list word (7 bytes): %.0f us\n",
           7e6 * tTx / bytes, 7e6 * tTx / bytes);
    MCU_Exit();
    std::system(("rm -rf " + base).c_str());
    return 0;
}
