#include "metronome_screen_controller_test.h"

namespace zentrik::testing {

std::string MetronomeScreenControllerTest::scriptError(const QString &call) {
    if (!_exposed) {
        QJSEngine::setObjectOwnership(&controller, QJSEngine::CppOwnership);
        _scripts.globalObject().setProperty("controller", _scripts.newQObject(&controller));
        _exposed = true;
    }
    const QJSValue result = _scripts.evaluate(call);
    return result.isError() ? result.property("message").toString().toStdString() : "no error";
}

std::vector<std::int64_t> MetronomeScreenControllerTest::savedBpms() const {
    std::vector<std::int64_t> bpms;
    for (const auto &save : settings.saves) bpms.push_back(save.state.bpm());
    return bpms;
}

}  // namespace zentrik::testing
