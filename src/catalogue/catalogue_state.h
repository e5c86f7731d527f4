// Device catalogue paths and manufacturer positions.
#pragma once

struct CatalogueState {};
