/*
 * Reads SQL text through one tokenizer whose tokens are offsets and lengths into the text and
 * cover it end to end, so the other functions here work on tokens and copy out only the pieces
 * they need. Parameter splitting, the SQLite rewrite, the NULL-comparison test and the
 * parameter-column lookup each tokenize the text themselves. Because literals, quoted names and
 * comments are single tokens, nothing inside them is taken for a parameter, keyword, parenthesis
 * or operator.
 */
#include "SqlTexto.h"

namespace SqlTexto {

namespace {

// '$' may continue a name but not start it, so in "a$b" it stays part of the word and no dollar
// tag is opened there.
bool InicioDeNome(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
bool ParteDeNome(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$'); }

// End of a $tag$ opening at i, or -1 when there is none.
int FimMarcaDolar(const QString &s, int i)
{
    // A tag may not start with a digit, so "$1" is not a tag but a symbol and a number; "$$" gives
    // i + 2 and "$ab$" gives i + 4.
    int j = i + 1;
    if (j < s.size() && s[j].isDigit())
        return -1;
    while (j < s.size() && (s[j].isLetterOrNumber() || s[j] == QLatin1Char('_')))
        ++j;
    return (j < s.size() && s[j] == QLatin1Char('$')) ? j + 1 : -1;
}

} // namespace

QList<TToken> Tokenizar(const QString &s)
{
    // Each branch advances i by at least one, so the tokens are contiguous and together rebuild
    // the text exactly; an unterminated quote, block comment or dollar literal runs to the end of
    // the text.
    QList<TToken> tokens;
    const int n = s.size();
    int i = 0;
    while (i < n) {
        const QChar c = s[i];
        const int inicio = i;
        TTipoToken tipo;
        if (c.isSpace()) {
            while (i < n && s[i].isSpace())
                ++i;
            tipo = TTipoToken::Espaco;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            ++i;
            while (i < n) {
                if (s[i] == c) {
                    // A doubled quote is an escaped quote inside the token: 'it''s' is one
                    // literal.
                    if (i + 1 < n && s[i + 1] == c) { i += 2; continue; }
                    ++i;
                    break;
                }
                ++i;
            }
            tipo = c == QLatin1Char('\'') ? TTipoToken::Literal : TTipoToken::NomeAspas;
        } else if (c == QLatin1Char('-') && i + 1 < n && s[i + 1] == QLatin1Char('-')) {
            // The newline is left out of the comment and becomes a blank token.
            while (i < n && s[i] != QLatin1Char('\n'))
                ++i;
            tipo = TTipoToken::Comentario;
        } else if (c == QLatin1Char('/') && i + 1 < n && s[i + 1] == QLatin1Char('*')) {
            const int fim = s.indexOf(QLatin1String("*/"), i + 2);
            i = fim < 0 ? n : fim + 2;
            tipo = TTipoToken::Comentario;
        } else if (c == QLatin1Char('$') && FimMarcaDolar(s, i) > 0) {
            const int fimMarca = FimMarcaDolar(s, i);
            const QString marca = s.mid(i, fimMarca - i);
            // The closing tag must be the same text: $a$ x $b$ y $a$ is one literal.
            const int fim = s.indexOf(marca, fimMarca);
            i = fim < 0 ? n : fim + marca.size();
            tipo = TTipoToken::Literal;
        } else if (InicioDeNome(c)) {
            while (i < n && ParteDeNome(s[i]))
                ++i;
            tipo = TTipoToken::Palavra;
        } else if (c.isDigit()) {
            // Dots are taken freely, so "1.2.3" is one number.
            while (i < n && (s[i].isDigit() || s[i] == QLatin1Char('.')))
                ++i;
            // An exponent is taken only with a digit after it (and an optional sign): "1e5" is one
            // number, while in "1e" the "e" becomes a word.
            if (i < n && (s[i] == QLatin1Char('e') || s[i] == QLatin1Char('E'))) {
                int j = i + 1;
                if (j < n && (s[j] == QLatin1Char('+') || s[j] == QLatin1Char('-')))
                    ++j;
                if (j < n && s[j].isDigit()) {
                    i = j;
                    while (i < n && s[i].isDigit())
                        ++i;
                }
            }
            tipo = TTipoToken::Numero;
        } else if (c == QLatin1Char(':') && i + 1 < n && s[i + 1] == QLatin1Char(':')) {
            // '::' is one token so that a cast is never read as ':' before a parameter name.
            i += 2;
            tipo = TTipoToken::Simbolo;
        } else {
            ++i;
            tipo = TTipoToken::Simbolo;
        }
        tokens.append({tipo, inicio, i - inicio});
    }
    return tokens;
}

TSqlParametrizado SepararParametros(const QString &sql)
{
    TSqlParametrizado r;
    const QList<TToken> t = Tokenizar(sql);
    int inicioTrecho = 0;
    // Only a one-character ':' with a word token straight after it counts, so ": x" with a blank,
    // '::' and a colon inside a literal are left as text.
    for (int k = 0; k + 1 < t.size(); ++k) {
        if (t[k].Tipo != TTipoToken::Simbolo || t[k].Tamanho != 1 || sql[t[k].Inicio] != QLatin1Char(':'))
            continue;
        if (t[k + 1].Tipo != TTipoToken::Palavra)
            continue;
        const QString nome = sql.mid(t[k + 1].Inicio, t[k + 1].Tamanho).toUpper();
        int indice = r.Nomes.indexOf(nome);
        if (indice < 0) {
            indice = int(r.Nomes.size());
            r.Nomes.append(nome);
        }
        // Example: "a = :x AND b = :X" gives Nomes ["X"], Indices [0, 0] and Trechos ["a = ", "
        // AND b = ", ""].
        r.Trechos.append(sql.mid(inicioTrecho, t[k].Inicio - inicioTrecho));
        r.Indices.append(indice);
        inicioTrecho = t[k + 1].Inicio + t[k + 1].Tamanho;
        ++k;
    }
    // The tail is appended even when empty, keeping one piece more than Indices; a text with no
    // parameters gives the whole text as its one piece.
    r.Trechos.append(sql.mid(inicioTrecho));
    return r;
}

namespace {

class TReescrita {
public:
    explicit TReescrita(const QString &sql) : s(sql), t(Tokenizar(sql)) {}

    QString Executar() { return Trecho(0, int(t.size())); }

private:
    // Holds a reference to the caller's text, so an instance must not outlive it;
    // ReescreverParaSQLite uses it only as a temporary.
    const QString &s;
    const QList<TToken> t;

    QString Texto(int k) const { return s.mid(t[k].Inicio, t[k].Tamanho); }
    bool EhPalavra(int k, const char *p) const
    {
        return k >= 0 && k < t.size() && t[k].Tipo == TTipoToken::Palavra
               && Texto(k).compare(QLatin1String(p), Qt::CaseInsensitive) == 0;
    }
    bool EhSimbolo(int k, char c) const
    {
        return k >= 0 && k < t.size() && t[k].Tipo == TTipoToken::Simbolo && t[k].Tamanho == 1
               && s[t[k].Inicio] == QLatin1Char(c);
    }
    // Next token that is neither blank nor comment, from k, before fim.
    int Proximo(int k, int fim) const
    {
        while (k < fim && (t[k].Tipo == TTipoToken::Espaco || t[k].Tipo == TTipoToken::Comentario))
            ++k;
        return k;
    }
    // The ")" closing the "(" at k, or -1.
    int Fecha(int k, int fim) const
    {
        int nivel = 0;
        // Counts only parenthesis tokens, so ones inside literals or quoted names do not change
        // the depth.
        for (int j = k; j < fim; ++j) {
            if (EhSimbolo(j, '('))
                ++nivel;
            else if (EhSimbolo(j, ')') && --nivel == 0)
                return j;
        }
        return -1;
    }

    // Rewrites tokens [ini, fim).
    QString Trecho(int ini, int fim) const
    {
        QString r;
        for (int k = ini; k < fim; ++k) {
            // A CAST with no parenthesis after it, or with no matching ')', falls through and is
            // copied as it is.
            if (EhPalavra(k, "CAST")) {
                const int abre = Proximo(k + 1, fim);
                const int fecha = EhSimbolo(abre, '(') ? Fecha(abre, fim) : -1;
                if (fecha > 0) {
                    // Cast rewrites the inside through Trecho again, so casts nested in the
                    // expression are rewritten too.
                    r += Cast(k, abre, fecha);
                    k = fecha;
                    continue;
                }
            }
            if (EhPalavra(k, "DELETE")) {
                const int de = Proximo(k + 1, fim);
                if (EhPalavra(de, "FROM")) {
                    int tab = Proximo(de + 1, fim);
                    if (tab < fim && t[tab].Tipo == TTipoToken::Palavra) {
                        // schema.table
                        while (EhSimbolo(tab + 1, '.') && tab + 2 < fim && t[tab + 2].Tipo == TTipoToken::Palavra)
                            tab += 2;
                        const int apelido = Proximo(tab + 1, fim);
                        // apelido > tab + 1 demands a blank or comment between table and alias; a
                        // following word other than these keywords is taken as the alias.
                        if (apelido < fim && apelido > tab + 1 && t[apelido].Tipo == TTipoToken::Palavra
                            && !EhPalavra(apelido, "WHERE") && !EhPalavra(apelido, "AS")
                            && !EhPalavra(apelido, "RETURNING") && !EhPalavra(apelido, "USING")) {
                            // Example: "DELETE FROM s.t x WHERE" becomes "DELETE FROM s.t AS x
                            // WHERE": the tokens up to the alias are copied, "AS " is added, and
                            // the alias is copied by the next pass of the loop.
                            for (int j = k; j < apelido; ++j)
                                r += Texto(j);
                            r += QLatin1String("AS ");
                            k = apelido - 1;
                            continue;
                        }
                    }
                }
            }
            r += Texto(k);
        }
        return r;
    }

    QString Cast(int cast, int abre, int fecha) const
    {
        // The last AS at the top level of the parentheses.
        int nivel = 0, as = -1;
        // The last AS at depth zero is the outer one, so CAST(CAST(a AS INT) AS DATE) reads DATE
        // as the target type.
        for (int j = abre + 1; j < fecha; ++j) {
            if (EhSimbolo(j, '('))
                ++nivel;
            else if (EhSimbolo(j, ')'))
                --nivel;
            else if (nivel == 0 && EhPalavra(j, "AS"))
                as = j;
        }
        if (as > 0) {
            const int tipo = Proximo(as + 1, fecha);
            if (EhPalavra(tipo, "NUMERIC") || EhPalavra(tipo, "DECIMAL")) {
                const int p1 = Proximo(tipo + 1, fecha);
                QString escala;
                bool valido = false;
                // A NUMERIC or DECIMAL with no parenthesised precision is not rewritten.
                if (EhSimbolo(p1, '(')) {
                    const int prec = Proximo(p1 + 1, fecha);
                    int j = Proximo(prec + 1, fecha);
                    if (prec < fecha && t[prec].Tipo == TTipoToken::Numero) {
                        if (EhSimbolo(j, ',')) {
                            const int esc = Proximo(j + 1, fecha);
                            if (esc < fecha && t[esc].Tipo == TTipoToken::Numero) {
                                escala = Texto(esc);
                                j = Proximo(esc + 1, fecha);
                            }
                        } else {
                            // A precision with no scale means scale 0: CAST(x AS DECIMAL(10))
                            // becomes ROUNDVALOR(x, 0), while CAST(x AS NUMERIC(15,2)) becomes
                            // ROUNDVALOR(x, 2).
                            escala = QStringLiteral("0");
                        }
                        // Valid only when the type's ')' is the last significant token before the
                        // cast's ')'.
                        valido = !escala.isEmpty() && EhSimbolo(j, ')') && Proximo(j + 1, fecha) == fecha;
                    }
                }
                // The expression is rewritten and trimmed, dropping the blank before AS.
                if (valido)
                    return QLatin1String("ROUNDVALOR(") + Trecho(abre + 1, as).trimmed() + QLatin1String(", ")
                           + escala + QLatin1Char(')');
            } else if (EhPalavra(tipo, "DATE") && Proximo(tipo + 1, fecha) == fecha) {
                // DATE counts only with nothing after it inside the parentheses.
                return QLatin1String("date(") + Trecho(abre + 1, as).trimmed() + QLatin1Char(')');
            }
        }
        // Any other cast keeps its CAST and '(' tokens as written, with only its inside rewritten.
        QString r;
        for (int j = cast; j <= abre; ++j)
            r += Texto(j);
        return r + Trecho(abre + 1, fecha) + Texto(fecha);
    }
};

} // namespace

QString ReescreverParaSQLite(const QString &sql)
{
    return TReescrita(sql).Executar();
}

bool TemComparacaoComNull(const QString &sql)
{
    const QList<TToken> t = Tokenizar(sql);
    int anterior = -1;   // previous significant token
    for (int k = 0; k < t.size(); ++k) {
        if (t[k].Tipo == TTipoToken::Espaco || t[k].Tipo == TTipoToken::Comentario)
            continue;
        // Matches a NULL word straight after a symbol, skipping blanks and comments; IS NULL does
        // not match since IS is a word.
        if (t[k].Tipo == TTipoToken::Palavra && anterior >= 0 && t[anterior].Tipo == TTipoToken::Simbolo
            && sql.mid(t[k].Inicio, t[k].Tamanho).compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0) {
            const QChar op = sql[t[anterior].Inicio];
            // Any single '=' before NULL counts, so ">= NULL", "<= NULL" and "!= NULL" also give
            // true.
            if (op == QLatin1Char('='))
                return true;
            // '<>' is two symbol tokens and must be adjacent: in "< > NULL" the token before '>'
            // is a blank and nothing matches.
            if (op == QLatin1Char('>') && anterior > 0 && sql[t[anterior - 1].Inicio] == QLatin1Char('<')
                && t[anterior - 1].Tipo == TTipoToken::Simbolo)
                return true;
        }
        anterior = k;
    }
    return false;
}

QString ColunaDoParametro(const QString &sql, const QString &nome)
{
    QList<TToken> t = Tokenizar(sql);
    // With blanks and comments removed, neighbouring indexes are the significant tokens around the
    // parameter.
    t.removeIf([](const TToken &k) { return k.Tipo == TTipoToken::Espaco || k.Tipo == TTipoToken::Comentario; });
    const auto texto = [&](qsizetype k) { return sql.mid(t[k].Inicio, t[k].Tamanho); };
    const auto simbolo = [&](qsizetype k, char c) {
        return k >= 0 && k < t.size() && t[k].Tipo == TTipoToken::Simbolo && t[k].Tamanho == 1
               && sql[t[k].Inicio] == QLatin1Char(c);
    };
    const auto palavra = [&](qsizetype k) { return k >= 0 && k < t.size() && t[k].Tipo == TTipoToken::Palavra; };
    qsizetype p = 0;
    // Finds the first ':' followed by the name, compared without case; p + 1 past the end means
    // the name never appears.
    while (p + 1 < t.size() && !(simbolo(p, ':') && palavra(p + 1) && texto(p + 1).compare(nome, Qt::CaseInsensitive) == 0))
        ++p;
    if (p + 1 >= t.size())
        return QString();
    // In "t.COL = :x" the word before '=' is COL, so a qualified name gives its last part.
    if (simbolo(p - 1, '=') && palavra(p - 2))
        return texto(p - 2).toUpper();
    // In a list of values: its position, and the column at the same position
    // of the list before VALUES.
    int posicao = 0, nivel = 0;
    qsizetype k = p - 1;
    // Walks back to the '(' that opens the value holding the parameter, counting commas at depth
    // zero; nivel-- == 0 breaks on that unmatched '(' and otherwise closes a nested pair. For y in
    // "INSERT INTO T (A, B, C) VALUES (:x, :y, :z)" this gives posicao 1.
    for (; k >= 0; --k) {
        if (simbolo(k, ')'))
            ++nivel;
        else if (simbolo(k, '(') && nivel-- == 0)
            break;
        else if (simbolo(k, ',') && nivel == 0)
            ++posicao;
    }
    // The '(' must follow VALUES and that ')' must close the column list; a parameter inside a
    // function call, in a later row of values or with no list at all gives empty.
    if (!palavra(k - 1) || texto(k - 1).compare(QLatin1String("VALUES"), Qt::CaseInsensitive) != 0
        || !simbolo(k - 2, ')'))
        return QString();
    QStringList colunas;
    // Collects the column names backwards to the list's '(', skipping words followed by '.', so
    // "t.A" gives A; the example gives [A, B, C] and so B.
    for (k -= 3; k >= 0 && !simbolo(k, '('); --k)
        if (palavra(k) && !simbolo(k + 1, '.'))
            colunas.prepend(texto(k).toUpper());
    // A position past the last column gives empty.
    return posicao < colunas.size() ? colunas[posicao] : QString();
}

} // namespace SqlTexto
