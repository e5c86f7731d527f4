// Open files of the file access layer and the file error table.
#pragma once

struct FileState {};
