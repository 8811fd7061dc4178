"""Reading PureBasic source text the way the compiler reads it.

Shared by the build checker and the naive merger:

- decoding: UTF-8 (with or without a byte-order mark), else 8-bit Windows-1252;
- physical lines ending in CR LF, LF or CR;
- tokens: plain strings "..." (no escapes, end at the next quote), escape strings ~"..."
  (a backslash takes the next character literally), character constants 'x', `;` comments,
  `#Constant` / `#Constant$`, identifiers (a trailing `$` belongs to the name), numbers
  ($hex, %binary, decimal), `::` as one token, `:` as the statement separator;
- logical lines: a line whose last token before a comment is `,` `+` `|` or the whole word
  And / Or / XOr continues onto the next one; lines starting with `!` (inline assembler or C)
  are raw text, never continue and are never split;
- statements: a logical line cut at every `:` separator;
- constant string expressions: `+` joins of literals and constants, as include arguments use;
- file lookup on a case-sensitive file system for projects written on Windows: `\\` is a
  separator, and a name matches ignoring case when the exact name does not exist.

What it cannot judge: anything past the token level (no grammar, no types, no macro expansion).
"""

import os
import re

# Token kinds.
ID, CONST, STR, ESTR, CHAR, NUM, OP, SEP, SCOPE, ASM = (
    "id", "const", "str", "estr", "char", "num", "op", "sep", "::", "asm")

_TOKEN_RE = re.compile(r"""
    [ \t\f\v\x00]*
  (?:
    (?P<comment>;.*)
  | (?P<estr>~"(?:[^"\\]|\\.)*"?)
  | (?P<str>"[^"]*"?)
  | (?P<char>'[^']*')
  | (?P<const>\#[^\W\d]\w*\$?)
  | (?P<num>\$[0-9A-Fa-f]+|\d+(?:\.\d+)?(?:[eE][-+]?\d+)?|%[01]+\b)
  | (?P<id>[^\W\d]\w*\$?)
  | (?P<scope>::)
  | (?P<sep>:)
  | (?P<op><>|<=|>=|=<|=>|<<|>>|\S)
  )
""", re.VERBOSE)

_CONTINUING_WORDS = frozenset(("and", "or", "xor"))
_CONTINUING_OPS = frozenset((",", "+", "|"))


class Token(object):
    """One token: its kind, its text, and where it stands (1-based line, columns)."""
    __slots__ = ("kind", "text", "line", "start", "end", "low")

    def __init__(self, kind, text, line, start, end):
        self.kind = kind
        self.text = text
        self.line = line
        self.start = start
        self.end = end
        self.low = text.lower()

    def __repr__(self):
        return "Token(%s, %r, %d)" % (self.kind, self.text, self.line)


def decode(data):
    """Source bytes to text: UTF-8 when it has the mark or decodes cleanly, else Windows-1252."""
    if data.startswith(b"\xef\xbb\xbf"):
        return data[3:].decode("utf-8", "replace")
    try:
        return data.decode("utf-8")
    except UnicodeDecodeError:
        return data.decode("cp1252", "replace")


def read_text(path):
    with open(path, "rb") as handle:
        return decode(handle.read())


_LINE_END_RE = re.compile(r"\r\n|\r|\n")


def physical_lines(text):
    """The lines of a text; a final line end does not start another line."""
    lines = _LINE_END_RE.split(text)
    if len(lines) > 1 and lines[-1] == "":
        lines.pop()
    return lines


def is_asm_line(line):
    stripped = line.lstrip(" \t")
    return stripped.startswith("!")


def tokenize_line(line, number):
    """Tokens of one physical line (comments left out) and whether a string stays open."""
    tokens = []
    unclosed = False
    for match in _TOKEN_RE.finditer(line):
        kind = match.lastgroup
        if kind is None or kind == "comment":
            continue
        text = match.group(kind)
        start = match.start(kind)
        if kind == "scope":
            kind = SCOPE
        elif kind in ("str", "estr"):
            body = text[1:] if kind == "str" else text[2:]
            if not body.endswith('"') or (kind == "estr" and _escape_ends_open(body)):
                unclosed = True
        tokens.append(Token(kind, text, number, start, match.end()))
    return tokens, unclosed


def _escape_ends_open(body):
    """True when the closing quote of an escape string body is itself escaped."""
    backslashes = len(body) - 1 - len(body[:-1].rstrip("\\"))
    return backslashes % 2 == 1


def continues(tokens):
    """A line continues when its last token is , + | or the word And / Or / XOr."""
    if not tokens:
        return False
    last = tokens[-1]
    if last.kind == OP:
        return last.text in _CONTINUING_OPS
    return last.kind == ID and last.low in _CONTINUING_WORDS


class LogicalLine(object):
    """Physical lines first..last joined by continuation, as statements (lists of tokens)."""
    __slots__ = ("first", "last", "statements", "asm", "unclosed_line")

    def __init__(self, first, last, statements, asm=False, unclosed_line=0):
        self.first = first
        self.last = last
        self.statements = statements
        self.asm = asm
        self.unclosed_line = unclosed_line


def split_statements(tokens):
    statements = [[]]
    for token in tokens:
        if token.kind == SEP:
            statements.append([])
        else:
            statements[-1].append(token)
    return statements


def logical_lines(lines):
    """Yields LogicalLine objects for a list of physical lines."""
    pending = []
    first = 0
    unclosed_line = 0
    for index, line in enumerate(lines):
        number = index + 1
        if not pending and is_asm_line(line):
            yield LogicalLine(number, number, [], asm=True)
            continue
        stripped = line.lstrip()
        if not stripped or stripped[0] == ";":
            if not pending:
                continue
            tokens, unclosed = [], False
        else:
            tokens, unclosed = tokenize_line(line, number)
        if not pending:
            first = number
        if unclosed and not unclosed_line:
            unclosed_line = number
        pending.extend(tokens)
        if continues(tokens) or (not tokens and pending and continues(pending)):
            continue
        yield LogicalLine(first, number, split_statements(pending), unclosed_line=unclosed_line)
        pending = []
        unclosed_line = 0
    if pending:
        yield LogicalLine(first, len(lines), split_statements(pending), unclosed_line=unclosed_line)


def keyword(statement, index=0):
    """The lower-case text of a statement's token at index when it is a word, else ''."""
    if len(statement) > index and statement[index].kind == ID:
        return statement[index].low
    return ""


# ---------------------------------------------------------------------------------------------
# Constant string expressions, as include arguments and IncludePath use them.

def unescape(body):
    """The text of an escape string body (without the quotes)."""
    escapes = {"a": "\a", "b": "\b", "f": "\f", "n": "\n", "r": "\r", "t": "\t", "v": "\v"}
    out = []
    index = 0
    while index < len(body):
        char = body[index]
        if char == "\\" and index + 1 < len(body):
            index += 1
            out.append(escapes.get(body[index], body[index]))
        else:
            out.append(char)
        index += 1
    return "".join(out)


def literal_text(token):
    if token.kind == STR and len(token.text) >= 2 and token.text.endswith('"'):
        return token.text[1:-1]
    if token.kind == ESTR and len(token.text) >= 3 and token.text.endswith('"'):
        return unescape(token.text[2:-1])
    return None


def builtin_constants(file_path, home=None):
    """The path constants the compiler defines, for a file at file_path (names lower case)."""
    folder = os.path.dirname(os.path.abspath(file_path))
    values = {
        "#ps$": "/", "#ps": "/", "#nps$": "\\", "#nps": "\\",
        "#pb_compiler_filepath": folder + "/",
        "#pb_compiler_file": os.path.abspath(file_path),
    }
    if home is None:
        home = os.environ.get("PUREBASIC_HOME")
    if home:
        values["#pb_compiler_home"] = home if home.endswith(("/", "\\")) else home + "/"
    return values


def evaluate(tokens, constants, builtins):
    """The string value of `literal|#Const (+ literal|#Const)*`, or None when not evaluable."""
    tokens = _strip_parentheses(tokens)
    if not tokens or len(tokens) % 2 == 0:
        return None
    parts = []
    for index, token in enumerate(tokens):
        if index % 2 == 1:
            if token.kind != OP or token.text != "+":
                return None
            continue
        value = literal_text(token)
        if value is None and token.kind == CONST:
            value = builtins.get(token.low)
            if value is None:
                value = constants.get(token.low)
        if value is None:
            return None
        parts.append(value)
    return "".join(parts)


def _strip_parentheses(tokens):
    while (len(tokens) >= 2 and tokens[0].text == "(" and tokens[-1].text == ")"
           and _closes_at_end(tokens)):
        tokens = tokens[1:-1]
    return tokens


def _closes_at_end(tokens):
    depth = 0
    for index, token in enumerate(tokens):
        if token.kind == OP and token.text == "(":
            depth += 1
        elif token.kind == OP and token.text == ")":
            depth -= 1
            if depth == 0 and index != len(tokens) - 1:
                return False
    return depth == 0


def constant_definition(statement):
    """(name, value tokens) for `#Name = value`, else None."""
    if (len(statement) >= 2 and statement[0].kind == CONST
            and statement[1].kind == OP and statement[1].text == "="):
        return statement[0].low, statement[2:]
    return None


# ---------------------------------------------------------------------------------------------
# Finding files named by Windows-style paths on a case-sensitive file system.

_DRIVE_RE = re.compile(r"^[A-Za-z]:")


class FileFinder(object):
    """Looks paths up with `\\` as a separator and case-insensitive fallback per component."""

    def __init__(self):
        self._listings = {}

    def _listing(self, folder):
        if folder not in self._listings:
            try:
                names = os.listdir(folder)
            except OSError:
                names = []
            table = {}
            for name in sorted(names):
                table.setdefault(name.lower(), name)
            self._listings[folder] = table
        return self._listings[folder]

    def join(self, base, path):
        """base + path as an absolute, normalised path; None when path has a drive letter."""
        path = path.replace("\\", "/")
        if _DRIVE_RE.match(path):
            return None
        if not path.startswith("/"):
            path = os.path.join(base, path)
        return os.path.normpath(path)

    def find(self, base, path):
        """The existing file that path names from folder base, or None."""
        full = self.join(base, path)
        if full is None:
            return None
        if os.path.isfile(full):
            return full
        current = "/"
        for part in full.split("/"):
            if not part:
                continue
            candidate = os.path.join(current, part)
            if not os.path.exists(candidate):
                match = self._listing(current).get(part.lower())
                if match is None:
                    return None
                candidate = os.path.join(current, match)
            current = candidate
        return current if os.path.isfile(current) else None
