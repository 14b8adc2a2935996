#include "startup/Application.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Widget and picture code needs an application object; tests run without a display.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Settings and cache files of the program go to folders of this run, not the user's.
    QTemporaryDir config, cache;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cache.path()));
    Application app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
