/*
 * Turns changes made outside the database into commits that its watches notice; the inserted rows
 * themselves carry no record data.
 */
#include "support/in_memory_table.h"

namespace zentrik::testing {

TableChanges::TableChanges()
    : _database(":memory:", {}, [](zt::sqlite::Connection &connection) {
          for (const char *table : {"songs", "setlists", "presets"}) {
              connection.execute(std::string("CREATE TABLE ") + table + " (revision INTEGER)");
          }
      }) {}

QCoro::Task<void> TableChanges::touch(std::string table) {
    // Named first: GCC 12 destroys a temporary inside co_await twice.
    auto insertRow = [table](zt::sqlite::Connection &connection) {
        // The name becomes part of the SQL, so it must be a table created above.
        connection.execute("INSERT INTO " + table + " VALUES (1)");
    };
    co_await _database.run(std::move(insertRow));
}

}  // namespace zentrik::testing
