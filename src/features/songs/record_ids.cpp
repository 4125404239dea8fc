/*
 * Makes record ids as text from Qt's random UUIDs.
 */
#include "features/songs/record_ids.h"

#include <QUuid>

namespace zentrik {

std::string newRandomRecordId() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
}

}  // namespace zentrik
