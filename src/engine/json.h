#pragma once
// JSON for content and persisted records: the parsed document (json_document.h), the compact writer
// (json_writer.h) and records read and written through their Reflect lists (json_fields.h).

#include "engine/json_document.h"
#include "engine/json_fields.h"
#include "engine/json_writer.h"
