"""Values of constant definitions, so that a redefinition can be told apart from a repeat.

A value key is one of:

- ("n", number) or ("s", text): the value is known;
- ("e", base, offset): an Enumeration member counted from a base value that is not known
  (e.g. `Enumeration #PB_Event_FirstCustomValue`);
- ("t", tokens): only the text of the expression is known;
- None: nothing is known.

Two definitions certainly differ only when both keys are known values that differ, or both are
counted from the same unknown base with different offsets. Anything else may be the same value,
and the compiler accepts a constant defined again with the same value.
"""

from pbsource import CHAR, CONST, ID, NUM, OP, literal_text


def value_key(tokens, constants):
    if not tokens:
        return None
    value = Evaluator(tokens, constants).value()
    if isinstance(value, str):
        return ("s", value)
    if value is not None:
        return ("n", value)
    return ("t", tuple(t.low if t.kind in (ID, CONST) else t.text for t in tokens))


def certainly_differ(first, second):
    if first is None or second is None or first == second:
        return False
    if first[0] in ("n", "s") and second[0] in ("n", "s"):
        return True
    return first[0] == "e" and second[0] == "e" and first[1] == second[1]


_BINARY = {
    "|": lambda a, b: a | b, "&": lambda a, b: a & b, "!": lambda a, b: a ^ b,
    "<<": lambda a, b: a << b, ">>": lambda a, b: a >> b,
    "+": lambda a, b: a + b, "-": lambda a, b: a - b,
    "*": lambda a, b: a * b, "/": lambda a, b: a // b if isinstance(a, int) else a / b,
    "%": lambda a, b: a % b,
}
_LEVELS = (("|", "!"), ("&",), ("<<", ">>"), ("+", "-"), ("*", "/", "%"))


class _NotConstant(Exception):
    pass


class Evaluator(object):
    """Numbers, strings, known constants, + - * / % | & ! << >> and parentheses."""

    def __init__(self, tokens, constants):
        self.tokens = tokens
        self.constants = constants
        self.index = 0

    def value(self):
        try:
            result = self.level(0)
            if self.index != len(self.tokens):
                return None
            return result
        except (_NotConstant, ZeroDivisionError, TypeError, ValueError, OverflowError):
            return None

    def peek(self):
        if self.index < len(self.tokens):
            return self.tokens[self.index]
        return None

    def level(self, depth):
        if depth == len(_LEVELS):
            return self.unary()
        left = self.level(depth + 1)
        while True:
            token = self.peek()
            if token is None or token.kind != OP or token.text not in _LEVELS[depth]:
                return left
            self.index += 1
            right = self.level(depth + 1)
            if isinstance(left, str) != isinstance(right, str):
                raise _NotConstant()
            if isinstance(left, str) and token.text != "+":
                raise _NotConstant()
            if isinstance(left, float) or isinstance(right, float):
                if token.text in ("|", "&", "!", "<<", ">>", "%"):
                    raise _NotConstant()
            left = _BINARY[token.text](left, right)

    def unary(self):
        token = self.peek()
        if token is not None and token.kind == OP and token.text in ("-", "~"):
            self.index += 1
            operand = self.unary()
            if isinstance(operand, str):
                raise _NotConstant()
            return -operand if token.text == "-" else ~operand
        return self.primary()

    def primary(self):
        token = self.peek()
        if token is None:
            raise _NotConstant()
        self.index += 1
        if token.kind == OP and token.text == "(":
            result = self.level(0)
            closing = self.peek()
            if closing is None or closing.text != ")":
                raise _NotConstant()
            self.index += 1
            return result
        if token.kind == NUM:
            return _number(token.text)
        if token.kind == CHAR:
            body = token.text[1:-1]
            if len(body) == 1:
                return ord(body)
            raise _NotConstant()
        if token.kind == CONST and token.low in self.constants:
            return self.constants[token.low]
        text = literal_text(token)
        if text is not None:
            return text
        raise _NotConstant()


def _number(text):
    if text.startswith("$"):
        return int(text[1:], 16)
    if text.startswith("%"):
        return int(text[1:], 2)
    if "." in text or "e" in text.lower():
        return float(text)
    return int(text)


class EnumerationCounter(object):
    """Counts the members of one Enumeration / EnumerationBinary block."""

    def __init__(self, statement, states, constants):
        self.binary = statement[0].low == "enumerationbinary"
        self.branches = []
        rest = statement[1:]
        self.name = None
        if rest and rest[0].kind == ID and rest[0].low != "step" and (
                len(rest) == 1 or rest[1].text != "("):
            self.name = rest[0].low
            rest = rest[1:]
        start, step = rest, []
        for index, token in enumerate(rest):
            if token.kind == ID and token.low == "step":
                start, step = rest[:index], rest[index + 1:]
                break
        self.step = 1
        if step:
            key = value_key(step, constants)
            self.step = key[1] if key is not None and key[0] == "n" else None
        if start:
            self.set(value_key(start, constants))
        elif self.name is not None and self.name in states:
            self.base, self.offset, self.step, self.binary = states[self.name]
        else:
            self.base, self.offset = None, 1 if self.binary else 0

    def compiler_directive(self, word):
        """Each compiler branch counts from where the condition started; after it, the count
        is known only when every branch ends at the same place."""
        state = (self.base, self.offset, self.step)
        if word in ("compilerif", "compilerselect"):
            self.branches.append([state, [], False])
            return
        if not self.branches:
            return
        start, ends, has_else = self.branches[-1]
        ends.append(state)
        if word in ("compilerelse", "compilerdefault"):
            self.branches[-1][2] = True
        if word in ("compilerendif", "compilerendselect"):
            self.branches.pop()
            if not has_else:
                ends.append(start)
            if any(end != ends[0] for end in ends):
                self.base, self.offset, self.step = start[0], start[1], None
            else:
                self.base, self.offset, self.step = ends[0]
        else:
            self.base, self.offset, self.step = start

    def set(self, key):
        if key is not None and key[0] == "n":
            self.base, self.offset = None, key[1]
        else:
            self.base, self.offset = key, 0

    def current(self):
        if self.step is None or (self.base is not None and self.base[0] != "t"
                                 and self.base[0] != "n"):
            return None
        if self.base is None:
            return ("n", self.offset)
        return ("e", self.base, self.offset)

    def member(self, value_tokens, constants):
        """The value key of the next member; value_tokens for `#Name = value`, else None."""
        if value_tokens is not None:
            key = value_key(value_tokens, constants)
            self.set(key)
            result = key
        else:
            result = self.current()
        self.advance()
        return result

    def advance(self):
        if self.step is None:
            return
        if self.binary:
            if self.base is None:
                self.offset = self.offset * 2 if self.offset else 1
            else:
                self.step = None
        else:
            self.offset += self.step

    def close(self, states):
        if self.name is not None:
            states[self.name] = (self.base, self.offset, self.step, self.binary)
