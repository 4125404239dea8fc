// Qt Quick Test runner: runs the tst_*.qml files of the folder given by -input.

#include <QtQuickTest>

QUICK_TEST_MAIN(zentrik_qml)
