#pragma once

// Everything a record needs for its JSON forms: its shape, the readers and the writers.
#include "json/record_reader.hpp"
#include "json/record_writer.hpp"
#include "json/shape.hpp"
