/*
 * Holds the helpers that find a classification's group and whether a company uses physical
 * locations, plus the two modules built on them. The masks' module adds one mask field per group
 * to its declaration, copies mask 1 to the others on insert and checks every mask before saving.
 * The chart's module reads the current row's company masks on demand, keeps them until the company
 * changes, and uses them to lay out the classification being typed. It sends each post and delete
 * through `nClassification`, turning a refusal into a field error on the classification column.
 */
#include "VexaPlanoClassificacao.h"

#include "EnErro.h"
#include "EnField.h"
#include "Kxsfuncoes_u.h"
#include "NutilSQL.h"
#include "TnClientDataSet.h"
#include "TnDMSQLDataSet.h"
#include "TnField.h"

namespace VexaPlano
{

int Grupo(const QString &classificacao)
{
    // For example, "5.1" gives 5, while "" and "A.1" give 1; a classification starting with "0"
    // gives 0, which `GetMask` answers with an empty mask.
    return !classificacao.isEmpty() && classificacao.at(0).isDigit() ? classificacao.at(0).digitValue() : 1;
}

bool UsaLocalFisico(const QVariant &empresa)
{
    // A null company returns false without running any query.
    if (empresa.isNull())
        return false;
    // Any value but "1" in UTILLOCALFISICO gives false.
    return TnDMSQLDataSet::PegarValorCampo(QStringLiteral("CFGEMPRESAPAT"), QStringLiteral("UTILLOCALFISICO"),
                                           QStringLiteral("CODIGOEMPRESA = ")
                                               + Nutil::ValorParaSQL(empresa, TTipoValorSQL::Inteiro))
               .toString()
           == QLatin1String("1");
}

} // namespace VexaPlano

namespace
{

QString NomeMascaraGrupo(int g)
{
    // For example, g = 3 gives "MASCGRUPO3".
    return QStringLiteral("MASCGRUPO%1").arg(g);
}

// A message of the framework with the group in its "%s".
QString MensagemDoGrupo(QString mensagem, int g)
{
    // Every "%s" is replaced. For example, "grupo %s inválido" with g = 4 becomes "grupo 4
    // inválido".
    return mensagem.replace(QLatin1String("%s"), QString::number(g));
}

} // namespace

// ---- Masks ----------------------------------------------------------------------------------------------------

TnDeclaracaoTabela TVexaDMCfgMascaras::ComMascaras(TnDeclaracaoTabela declaracao, const TRegras &regras,
                                                    TVexaDMCfgMascaras *dm)
{
    // The fields for groups 1 to 9 are appended after the declared fields, in group order.
    for (int g = 1; g <= VexaPlano::Grupos; ++g) {
        TnCampoTabela campo{.Campo = NomeMascaraGrupo(g),
                            .Rotulo = regras.Rotulo.arg(g),
                            .Dica = regras.Dica.isEmpty() ? QString() : regras.Dica.arg(g),
                            .Ajustar = [g, seguir = regras.Seguir](TnDefinicaoCampo &d) {
                                d.CaracteresAceitos = QStringLiteral("9.");
                                // Mask 1 gets no value expression because it is the mask the
                                // others follow; mask g gets `Seguir` with "%1" set to g.
                                if (g > 1)
                                    d.ExpressaoValor = seguir.arg(g);
                            }};
        // Only `dm` is captured here, and the lambda uses it only when the field is left, which is
        // after construction ends.
        if (g == 1)
            campo.AoSair = [dm](TnField *f) { dm->SairMascara1(f); };
        declaracao.Campos << campo;
    }
    return declaracao;
}

// `regras` is read by `ComMascaras` while the base is being built, before it is moved into
// `FRegras`; the base class is always built first, so it is still whole at that point.
TVexaDMCfgMascaras::TVexaDMCfgMascaras(TnDeclaracaoTabela declaracao, TRegras regras, QObject *parent)
    : TnDMTabela(ComMascaras(std::move(declaracao), regras, this), parent), FRegras(std::move(regras))
{
}

void TVexaDMCfgMascaras::SairMascara1(TnField *campo)
{
    // While a row is being edited, leaving mask 1 does not touch masks 2 to 9.
    if (nClientDataSet()->State() != dsInsert)
        return;
    // Masks 2 to 9 are overwritten with mask 1's text, whatever they held before.
    for (int g = 2; g <= VexaPlano::Grupos; ++g)
        nClientDataSet()->FieldByName(NomeMascaraGrupo(g))->SetAsString(campo->AsString());
}

void TVexaDMCfgMascaras::ValidarDado()
{
    // The base check runs first, then the company check, then the masks in group order. The first
    // bad mask throws, so the error names the lowest bad group.
    TnDMTabela::ValidarDado();
    ValidarEmpresa();
    for (int g = 1; g <= VexaPlano::Grupos; ++g) {
        TnField *f = nClientDataSet()->FieldByName(NomeMascaraGrupo(g));
        const QString mascara = f->AsString();
        // For example, "9.99.999" passes this test, while "1.99" fails with the `PrimeiroDigito`
        // message for its group.
        if (!mascara.startsWith(QLatin1String("9.")))
            throw EnField(f->FieldName(), MensagemDoGrupo(FRegras.PrimeiroDigito(), g), f);
        // The layout is checked only for masks that already start with "9.".
        if (!Kxsfuncoes_u::ValidarMascaraPlanoContas(mascara))
            throw EnField(f->FieldName(), MensagemDoGrupo(FRegras.Formato(), g), f);
    }
}

void TVexaDMCfgMascaras::DepoisConfigurar(QObject *form)
{
    TnDMTabela::DepoisConfigurar(form);
    // In the form each mask is a row of its own: "Grupo 1" ... "Grupo 9".
    for (int g = 1; g <= VexaPlano::Grupos; ++g)
        nClientDataSet()->FieldByName(NomeMascaraGrupo(g))->SetDisplayLabel(QStringLiteral("Grupo %1").arg(g));
}

// ---- Chart ----------------------------------------------------------------------------------------------------

TVexaDMPlano::TVexaDMPlano(TnDeclaracaoTabela declaracao, TVexaColunasPlano colunas, QObject *parent)
    : TnDMTabela(std::move(declaracao), parent), FColunas(std::move(colunas))
{
    // The tree uses the chart's columns, with the company as the foreign key and the row's own key
    // as the local key.
    nClassification.Classificacao = FColunas.Classificacao;
    nClassification.TipoConta = FColunas.Tipo;
    nClassification.ChaveEstrangeira = QStringLiteral("CodigoEmpresa");
    nClassification.ChaveLocal = FColunas.Chave;
    nClassification.NomeTabela = Declaracao().Tabela;
    nClassification.PrimeiroNivel1 = true;
    nClassification.PrimeiroNivelAnalitico = false;
    nClassification.MsgTituloExistente = QStringLiteral("Conta existente!");
    nClassification.MsgFaltaTituloNivelAnterior = QStringLiteral("Falta conta título nivel anterior!");
    nClassification.MsgCom1NivelDevemSerTitulo = QStringLiteral("Contas c/ 1 nível devem ser Título!");
    nClassification.MsgFaltaTitulo = QStringLiteral("Falta conta título!");
    nClassification.MsgNaoEncontrada = QStringLiteral("Conta não encontrada!");
    nClassification.MsgAnaliticaSinteticaIgual = QStringLiteral("Classificação já existe para conta título!");
    nClassification.MsgComSubordinadasNoPlano = QStringLiteral("Conta com subordinadas no plano!");
}

TnField *TVexaDMPlano::Campo(const QString &nome) const
{
    return nClientDataSet()->FieldByName(nome);
}

void TVexaDMPlano::PegarConfigEmpresa()
{
    const QVariant empresa = Campo(QStringLiteral("CODIGOEMPRESA"))->Value();
    // `FEmpresaLida` starts invalid, so the first call always reads; after that, the same company
    // returns without a query.
    if (empresa == FEmpresaLida && FEmpresaLida.isValid())
        return;
    // The masks are cleared before reading, so a null company, a company whose `LerConfigEmpresa`
    // returns false, or a company without a row ends with no masks.
    FMascGrupos.reset();
    FMascara1Nula = true;
    QStringList colunas;
    for (int g = 1; g <= VexaPlano::Grupos; ++g)
        colunas << NomeMascaraGrupo(g);
    // `LerConfigEmpresa` is called before the null test, so a derived class sees every change of
    // company, including a change to null.
    if (LerConfigEmpresa(empresa) && !empresa.isNull())
        if (const auto linha = TnDMSQLDataSet::PegarValoresCampos(
                FColunas.TabelaMascaras, colunas.join(QLatin1String(", ")),
                QStringLiteral("CODIGOEMPRESA = ") + Nutil::ValorParaSQL(empresa, TTipoValorSQL::Inteiro))) {
            FMascGrupos.emplace();
            for (int g = 1; g <= VexaPlano::Grupos; ++g)
                (*FMascGrupos)[size_t(g - 1)] = linha->value(g - 1).toString();
            // A null mask 1 makes every group's mask unusable: `GetMask` then returns empty for
            // all of them.
            FMascara1Nula = linha->value(0).isNull();
        }
    // The company is stored even when no masks were found, so it is not queried again until the
    // row's company changes.
    FEmpresaLida = empresa;
}

QString TVexaDMPlano::GetMask(int grupo)
{
    PegarConfigEmpresa();
    // A group outside 1 to 9 returns empty, such as 0 from a classification that starts with "0".
    if (!FMascGrupos || FMascara1Nula || grupo < 1 || grupo > VexaPlano::Grupos)
        return QString();
    return (*FMascGrupos)[size_t(grupo - 1)];
}

void TVexaDMPlano::ExigirMascaras(const QString &mensagem)
{
    PegarConfigEmpresa();
    // Throws in exactly the cases where `GetMask` would return empty for every group.
    if (!FMascGrupos || FMascara1Nula)
        throw EnField(FColunas.Classificacao, mensagem, Campo(FColunas.Classificacao));
}

QString TVexaDMPlano::ClassifContaDoKeyUp(int tecla, const QString &texto)
{
    // Only the key codes accepted here pass the text to the mask; any other key returns the text
    // unchanged.
    const bool digito = (tecla >= 48 && tecla <= 57) || (tecla >= 96 && tecla <= 105);
    if (!digito && tecla != 110 && tecla != 188 && tecla != 190 && tecla != 194)
        return texto;
    // The mask is chosen by the group of the text so far; empty text uses group 1.
    return Kxsfuncoes_u::ControlarDigitoClassificacao(tecla, texto, GetMask(VexaPlano::Grupo(texto)));
}

void TVexaDMPlano::ConfigurarCampo(TnField *campo)
{
    TnDMTabela::ConfigurarCampo(campo);
    // The column name is compared without regard to case.
    if (campo->FieldName().compare(FColunas.Classificacao, Qt::CaseInsensitive) != 0)
        return;
    // Digits and "." only, laid out in the group's mask (as typed without one).
    campo->OnSetText = [this](TnField *f, const QString &texto) {
        // The first character that is not a digit or "." throws, and the field keeps its old
        // value.
        for (const QChar c : texto)
            if (!c.isDigit() && c != QLatin1Char('.'))
                throw EnErro(QStringLiteral("Caractere inválido em %1: '%2'").arg(f->DisplayLabel(), c));
        const QString mascara = GetMask(VexaPlano::Grupo(texto));
        // When the group has no mask, the text is stored exactly as typed.
        f->SetAsString(mascara.isEmpty() ? texto : Kxsfuncoes_u::FormatarClassificacao(mascara, texto));
    };
}

void TVexaDMPlano::nClientDataSetAfterOpen(TnClientDataSet *ds)
{
    TnDMTabela::nClientDataSetAfterOpen(ds);
    Kxsfuncoes_u::ConfigurarMsgClassification(&nClassification);
    nClassification.SetConnection(nullptr);
    nClassification.SetAtivar(true);
}

QVariantList TVexaDMPlano::Chave() const
{
    // The key is the company followed by the row's own key; the update and delete checks use it.
    return {Campo(QStringLiteral("CODIGOEMPRESA"))->Value(), Campo(FColunas.Chave)->Value()};
}

template <class F> void TVexaDMPlano::NaClassificacao(F passo)
{
    // An `EnField` passes through unchanged; any other `EnErro` becomes a field error on the
    // classification with the same message. Other exceptions are not caught here.
    try {
        passo();
    } catch (const EnField &) {
        throw;
    } catch (const EnErro &e) {
        throw EnField(FColunas.Classificacao, e.Mensagem(), Campo(FColunas.Classificacao));
    }
}

void TVexaDMPlano::nClientDataSetBeforePost(TnClientDataSet *ds)
{
    TnDMTabela::nClientDataSetBeforePost(ds);
    const QString classificacao = Campo(FColunas.Classificacao)->AsString();
    // The type is stored as 1 or 2 and goes to the checks as 0 or 1, but `Adicionar` receives the
    // stored value.
    const int tipo = Campo(FColunas.Tipo)->AsInteger() - 1;
    NaClassificacao([&] {
        // Only the insert and edit states are checked; posting in any other state checks nothing.
        if (ds->State() == dsInsert)
            nClassification.CheckInsert(classificacao, tipo, {Campo(QStringLiteral("CODIGOEMPRESA"))->Value()});
        else if (ds->State() == dsEdit)
            nClassification.CheckUpdate(classificacao, tipo, Chave());
    });
}

void TVexaDMPlano::nClientDataSetAfterPost(TnClientDataSet *ds)
{
    TnDMTabela::nClientDataSetAfterPost(ds);
    NaClassificacao([&] {
        nClassification.Adicionar(Campo(QStringLiteral("CODIGOEMPRESA"))->Value(),
                                  Campo(FColunas.Classificacao)->AsString(), Campo(FColunas.Chave)->AsString(),
                                  Campo(FColunas.Tipo)->AsInteger());
    });
}

void TVexaDMPlano::nClientDataSetBeforeDelete(TnClientDataSet *ds)
{
    TnDMTabela::nClientDataSetBeforeDelete(ds);
    // The key is saved before the delete, because afterwards the current row is another one;
    // `nClientDataSetAfterDelete` needs it to update the tree.
    FChaveApagada = Chave();
    NaClassificacao([&] { nClassification.CheckDelete(FChaveApagada); });
}

void TVexaDMPlano::nClientDataSetAfterDelete(TnClientDataSet *ds)
{
    TnDMTabela::nClientDataSetAfterDelete(ds);
    // This step is not wrapped, so an error here is not turned into a field error.
    nClassification.SincroDeletar(FChaveApagada);
}

void TVexaDMPlano::Refresh()
{
    // The data is refreshed first, then the tree.
    TnDMTabela::Refresh();
    nClassification.Refresh();
}
