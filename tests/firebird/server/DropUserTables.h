#pragma once

#include <string>

class CAbstractDatabase;

// Drops every table and view that is not the server's own, so a test starts from an
// empty shop database.
bool DropUserTables(CAbstractDatabase& database, std::string& error);
