#include "TnProvedor.h"

#include "EnErro.h"
#include "NutilCDS.h"
#include "Nutildb.h"
#include "TnClientDataSet.h"
#include "TnTransacao.h"


namespace {

int Coluna(const std::vector<TnFieldDef> &colunas, const QString &nome)
{
    for (size_t i = 0; i < colunas.size(); ++i)
        if (colunas[i].Name.compare(nome, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

struct TnComando {
    QString SQL;
    QVariantList Valores;
    bool ExigeLinha = false;   // an update or delete that finds no row is an error
};

QString Parametro(QVariantList &valores, const QVariant &v)
{
    valores.push_back(v);
    return QStringLiteral(":P%1").arg(valores.size());
}

QString CondicaoChave(const QStringList &chave, const std::vector<TnFieldDef> &colunas, const QVariantList &antigos,
                      QVariantList &valores, const QString &tabela)
{
    QStringList partes;
    for (const QString &k : chave) {
        const int c = Coluna(colunas, k);
        if (c < 0)
            throw EnErro(QStringLiteral("O campo chave '%1' não está nos dados de %2").arg(k, tabela));
        if (antigos[c].isNull())
            partes << Nutildb::IdentificadorSQL(k) + QStringLiteral(" is null");
        else
            partes << Nutildb::IdentificadorSQL(k) + QStringLiteral(" = ") + Parametro(valores, antigos[c]);
    }
    return partes.join(QStringLiteral(" and "));
}

} // namespace

TnProvedor::TnProvedor() = default;
TnProvedor::~TnProvedor() = default;

void TnProvedor::Ligar(TnClientDataSet *ds)
{
    ds->AplicarAlteracoes = [this](TnClientDataSet *d, int maxErros) { return Aplicar(d, maxErros); };
}

QStringList TnProvedor::ColunasDaTabela()
{
    if (FColunasTabela.isEmpty()) {
        const TResultadoSQL r = Nutildb::ConsultarSQL(QStringLiteral("select * from %1 where 1 = 0").arg(Nutildb::IdentificadorSQL(Tabela)));
        for (const auto &c : r.Colunas)
            FColunasTabela << c.Nome.toUpper();
    }
    return FColunasTabela;
}

int TnProvedor::Aplicar(TnClientDataSet *ds, int maxErros)
{
    FErros.clear();
    FPrimeiroErro = nullptr;
    ds->CheckBrowseMode();
    const std::vector<TnAlteracaoCDS> alteracoes = ds->Alteracoes();
    if (alteracoes.empty())
        return 0;
    if (Tabela.trimmed().isEmpty())
        throw EnErro(QStringLiteral("%1: Não há tabela para gravar as alterações").arg(ds->objectName()));
    const std::vector<TnFieldDef> colunas = ds->Colunas();
    QStringList chave;
    for (const QString &k : Nutildb::SepararCampos(ChavePrimaria))
        chave << k.toUpper();
    if (chave.isEmpty())
        chave = Nutildb::ChavePrimaria(Tabela);
    if (chave.isEmpty())
        throw EnErro(QStringLiteral("A tabela %1 não tem chave primária para gravar as alterações").arg(Tabela));
    const QStringList daTabela = ColunasDaTabela();

    QString insert;
    QList<int> colunasInsert;
    std::vector<std::pair<qint64, QVariantList>> gravadas;
    int erros = 0;
    bool abortar = false;
    TnTransacao transacao;
    for (const TnAlteracaoCDS &a : alteracoes) {
        const TnUpdateKind tipo = a.Tipo == usInserted ? ukInsert : (a.Tipo == usDeleted ? ukDelete : ukModify);
        TnClientDataSet delta;
        delta.setObjectName(QStringLiteral("Delta"));
        for (const auto &c : colunas) {
            delta.FieldDefs()->Add(c.Name, c.DataType, c.Size);
            delta.FieldDefs()->Items(delta.FieldDefs()->Count() - 1).Precision = c.Precision;
        }
        delta.IniciarCarga();
        delta.CarregarAlteracao(a);
        delta.FinalizarCarga();
        TnTransacao linha;
        try {
            bool aplicado = false;
            if (BeforeUpdateRecord)
                BeforeUpdateRecord(&delta, tipo, aplicado);
            delta.CheckBrowseMode();
            QVariantList novos;
            for (int i = 0; i < int(colunas.size()); ++i)
                novos << delta.Fields(i)->Value();
            const QVariantList &antigos = a.Antigos.isEmpty() ? a.Novos : a.Antigos;
            if (!aplicado) {
                TnComando cmd;
                if (tipo == ukInsert) {
                    if (!Gerador.isEmpty()) {
                        const int c = Coluna(colunas, CampoGerador.isEmpty() ? chave.first() : CampoGerador);
                        if (c >= 0 && novos[c].isNull())
                            novos[c] = Nutildb::PegarProximaSequence(Gerador);
                    }
                    // Every insert names the same columns: its text is built once.
                    if (insert.isEmpty()) {
                        QStringList nomes, parametros;
                        for (int i = 0; i < int(colunas.size()); ++i)
                            if (daTabela.contains(colunas[size_t(i)].Name.toUpper())
                                && !nomes.contains(colunas[size_t(i)].Name.toUpper())) {
                                nomes << Nutildb::IdentificadorSQL(colunas[size_t(i)].Name).toUpper();
                                parametros << QStringLiteral(":P%1").arg(colunasInsert.size() + 1);
                                colunasInsert << i;
                            }
                        insert = QStringLiteral("insert into %1 (%2) values (%3)")
                                     .arg(Nutildb::IdentificadorSQL(Tabela), nomes.join(QLatin1Char(',')),
                                          parametros.join(QLatin1Char(',')));
                    }
                    for (int i : colunasInsert)
                        cmd.Valores << novos[i];
                    cmd.SQL = insert;
                } else if (tipo == ukModify) {
                    QStringList sets, feitos;
                    for (int i = 0; i < int(colunas.size()); ++i) {
                        const QString nome = colunas[size_t(i)].Name.toUpper();
                        if (!daTabela.contains(nome) || feitos.contains(nome))
                            continue;
                        feitos << nome;
                        if (novos[i] != antigos[i] || novos[i].isNull() != antigos[i].isNull())
                            sets << Nutildb::IdentificadorSQL(nome) + QStringLiteral(" = ") + Parametro(cmd.Valores, novos[i]);
                    }
                    if (!sets.isEmpty()) {
                        const QString cond = CondicaoChave(chave, colunas, antigos, cmd.Valores, Tabela);
                        cmd.SQL = QStringLiteral("update %1 set %2 where %3").arg(Nutildb::IdentificadorSQL(Tabela), sets.join(QStringLiteral(", ")), cond);
                        cmd.ExigeLinha = true;
                    }
                } else {
                    const QString cond = CondicaoChave(chave, colunas, antigos, cmd.Valores, Tabela);
                    cmd.SQL = QStringLiteral("delete from %1 where %2").arg(Nutildb::IdentificadorSQL(Tabela), cond);
                    cmd.ExigeLinha = true;
                }
                if (!cmd.SQL.isEmpty()) {
                    const qint64 linhas = Nutildb::ExecutarSQLDireto(cmd.SQL, cmd.Valores);
                    if (cmd.ExigeLinha && linhas == 0)
                        throw EnErro(QStringLiteral("Registro não encontrado ou alterado por outro usuário (Tabela: %1)").arg(Tabela));
                }
            }
            if (AfterUpdateRecord)
                AfterUpdateRecord(&delta, tipo);
            linha.Commit();
            gravadas.emplace_back(a.Id, novos);
        } catch (const EnErro &e) {
            linha.RollBack();
            if (!FPrimeiroErro)
                FPrimeiroErro = std::current_exception();
            FErros << e.Mensagem();
            TnResolverResponse resposta = rrFail;
            if (UpdateError)
                UpdateError(e, &delta, tipo, resposta);
            if (resposta == rrIgnore) {
                QVariantList novos;
                for (int i = 0; i < int(colunas.size()); ++i)
                    novos << delta.Fields(i)->Value();
                gravadas.emplace_back(a.Id, novos);
                continue;
            }
            ++erros;
            if (resposta == rrAbort || (maxErros >= 0 && erros > maxErros)) {
                abortar = true;
                break;
            }
        }
    }
    if (abortar) {
        transacao.RollBack();
        return erros;
    }
    transacao.Commit();
    for (const auto &g : gravadas)
        ds->ConfirmarAlteracao(g.first, g.second);
    return erros;
}

QVariant PegarValorDelta(TnClientDataSet *delta, const QString &coluna)
{
    TnField *f = delta->FieldByName(coluna);
    const QVariant v = f->Value();
    return v.isNull() ? f->OldValue() : v;
}
