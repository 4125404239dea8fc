/*
 * Registers each bundled font file with Qt, then sets the application-wide default font.
 */
#include "kit/app_fonts.h"

#include "log/logger.h"

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QString>

namespace zentrik {

namespace {

constexpr const char *fontFiles[] = {
    ":/assets/fonts/Outfit_400Regular.ttf",    ":/assets/fonts/Outfit_500Medium.ttf",
    ":/assets/fonts/Outfit_600SemiBold.ttf",   ":/assets/fonts/Outfit_700Bold.ttf",
    ":/assets/fonts/JetBrainsMono-Medium.ttf", ":/assets/fonts/JetBrainsMono-SemiBold.ttf",
    ":/assets/fonts/JetBrainsMono-Bold.ttf",   ":/assets/fonts/MaterialIcons-Regular.ttf",
};

}  // namespace

void registerAppFonts() {
    static const zt::log::Logger logger("AppFonts");
    for (const char *file : fontFiles) {
        // A negative id means the file was not loaded; the loop goes on, so one bad file does not
        // cost the others.
        if (QFontDatabase::addApplicationFont(QString::fromLatin1(file)) < 0)
            logger.warning("Could not load the font " + std::string(file) + ".");
    }
    QFont font(QStringLiteral("Outfit"));
    // A size in pixels, unlike one in points, does not vary with the screen's dots per inch.
    font.setPixelSize(16);
    QGuiApplication::setFont(font);
}

}  // namespace zentrik
