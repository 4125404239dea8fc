#include "platform_application.h"

#import <AppKit/AppKit.h>
#include <objc/runtime.h>

namespace {

BOOL supportsSecureRestorableState(id, SEL, NSApplication *) { return YES; }

}  // namespace

// Qt's application delegate answers the terminate request (through the quit
// handshake) and closes the application with its last window; it leaves out
// secure restorable state, which is added to its class here.
void configurePlatformApplication() {
    id<NSApplicationDelegate> delegate = [NSApp delegate];
    if (!delegate) return;
    const SEL selector = @selector(applicationSupportsSecureRestorableState:);
    if ([delegate respondsToSelector:selector]) return;
    class_addMethod([delegate class], selector, reinterpret_cast<IMP>(supportsSecureRestorableState), "c@:@");
}
