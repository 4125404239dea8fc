/*
 * Lets the controller tests run scripts against the controller and read the engine calls it
 * caused.
 */
#include "metronome_screen_controller_test.h"

namespace zentrik::testing {

std::string MetronomeScreenControllerTest::scriptError(const QString &call) {
    if (!_exposed) {
        // The controller is a fixture member without a parent, so the script engine's garbage
        // collector must not take ownership and delete it.
        QJSEngine::setObjectOwnership(&controller, QJSEngine::CppOwnership);
        _scripts.globalObject().setProperty("controller", _scripts.newQObject(&controller));
        _exposed = true;
    }
    const QJSValue result = _scripts.evaluate(call);
    return result.isError() ? result.property("message").toString().toStdString() : "no error";
}

void MetronomeScreenControllerTest::startEngine() {
    runTask(engine.initialize());
    engine.clearCalls();
}

std::vector<std::string> MetronomeScreenControllerTest::engineCalls(const std::string &operation) const {
    std::vector<std::string> arguments;
    for (const AudioEngineCall &call : engine.calls()) {
        // at() throws when the call was recorded without arguments.
        if (call.operation == operation) arguments.push_back(call.arguments.at(0));
    }
    return arguments;
}

}  // namespace zentrik::testing
