# Warning settings for the project's own targets, native and MinGW alike.
set(KELVARIN_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Werror)
