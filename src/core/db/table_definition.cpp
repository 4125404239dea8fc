/*
 * Turns table descriptions into SQL text: CREATE TABLE statements, column lists and the qualified
 * names that joined queries use. Names pass through quoted() on the way into that text, except a
 * referenced parent table and a default literal, which are copied as they stand. TableRef adds an
 * optional alias, and the result names it forms are the keys TableRow::read later looks up.
 */
#include "core/db/table_definition.h"

#include <cassert>
#include <stdexcept>

namespace zentrik::db {

std::string_view ColumnDefinition::sqlType() const {
    return kind == ColumnKind::text ? "TEXT" : "INTEGER";
}

std::size_t TableDefinition::columnIndex(std::string_view columnName) const {
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (columns[i].name == columnName) return i;
    }
    throw std::logic_error("Table " + std::string(name) + " has no column " + std::string(columnName));
}

std::optional<std::size_t> TableDefinition::fieldIndex(std::string_view field) const {
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (columns[i].field == field) return i;
    }
    return std::nullopt;
}

std::string quoted(std::string_view identifier) {
    // Identifiers are our own constants: none holds a double quote.
    assert(identifier.find('"') == std::string_view::npos);
    std::string text;
    text.reserve(identifier.size() + 2);
    text += '"';
    text += identifier;
    text += '"';
    return text;
}

namespace {

std::string columnDefinition(const ColumnDefinition &column) {
    std::string text = quoted(column.name);
    text += ' ';
    text += column.sqlType();
    text += column.nullable ? " NULL" : " NOT NULL";
    if (!column.defaultSql.empty()) {
        text += " DEFAULT ";
        text += column.defaultSql;
    }
    // A column with a parent gets no CHECK even when it is boolean. For a nullable boolean the
    // CHECK still admits NULL, because NULL IN (0, 1) is NULL and SQLite rejects a row only when
    // the check is false.
    if (!column.parent.empty()) {
        text += " REFERENCES ";
        text += column.parent;
        text += " (id) ON DELETE CASCADE";
    } else if (column.kind == ColumnKind::boolean) {
        text += " CHECK (" + quoted(column.name) + " IN (0, 1))";
    }
    return text;
}

}  // namespace

std::string createTableStatement(const TableDefinition &table) {
    std::string text = "CREATE TABLE IF NOT EXISTS " + quoted(table.name) + " (";
    for (const ColumnDefinition &column : table.columns) {
        text += columnDefinition(column);
        // The separator can follow every column, the last included, because the PRIMARY KEY clause
        // comes next.
        text += ", ";
    }
    text += "PRIMARY KEY (";
    for (std::size_t i = 0; i < table.primaryKey.size(); ++i) {
        if (i > 0) text += ", ";
        text += quoted(table.primaryKey[i]);
    }
    text += "));";
    return text;
}

std::string columnList(const TableDefinition &table) {
    std::string text;
    for (const ColumnDefinition &column : table.columns) {
        if (!text.empty()) text += ", ";
        text += quoted(column.name);
    }
    return text;
}

std::string TableRef::qualifiedColumn(std::string_view column) const {
    return quoted(aliasedName()) + "." + quoted(column);
}

std::string TableRef::prefixedColumnList() const {
    std::string text;
    for (const ColumnDefinition &column : _table->columns) {
        if (!text.empty()) text += ", ";
        text += qualifiedColumn(column.name);
        text += " AS ";
        // The dot here lies inside one quoted name: alias s and column id give "s"."id" AS "s.id".
        text += quoted(std::string(aliasedName()) + "." + std::string(column.name));
    }
    return text;
}

std::size_t TableRef::hash() const {
    const std::hash<std::string_view> hashText;
    // Hashes the same two things operator== compares, so a table aliased to its own name hashes
    // like the unaliased one.
    return combineHash(hashText(aliasedName()), hashText(_table->name));
}

}  // namespace zentrik::db
