// The desktop's part of the item posting table: the account and the branch
// fixed above three tabs (Encargos, Movimentos, DACON), each role's history
// text beside its complement, the two tool buttons that go round the tabs, and
// the last field of each tab leading to the next.

#include "NextensaoForm.h"
#include "TnDefinicaoCampo.h"
#include "TnField.h"
#include "TnFormModelo.h"
#include "TnFraCtrlDBHistorio.h"
#include "VexaDMTabelaCtbPat_U.h"

#include <QPointer>

// The history text shown beside one complement: the description of the role's
// history code, asked of the module whenever the control wants it.
class THistoricoHelper : public QObject {
public:
    THistoricoHelper(TVexaDMTabelaCtbPat *dm, TnFraCtrlDBHistorio *controle, const QString &campoHistorico,
                     const QStringList &itens)
        : QObject(controle), FDM(dm), FFrameHistorico(controle), FFieldHistorico(campoHistorico)
    {
        FFrameHistorico->SetItens(itens);
        FFrameHistorico->SetOnGetHistorico([this] { return GetHistorico(); });
        FFrameHistorico->SetHistorio(GetHistorico());
    }
    QString GetHistorico() const { return FDM ? FDM->GetHistorico(FFieldHistorico) : QString(); }

private:
    QPointer<TVexaDMTabelaCtbPat> FDM;
    TnFraCtrlDBHistorio *FFrameHistorico;
    QString FFieldHistorico;
};

VEXA_EXTENSAO_FORM(TVexaDMTabelaCtbPat, [](TVexaDMTabelaCtbPat &dm, QObject *form) {
    auto *f = qobject_cast<TnFormModelo *>(form);
    if (!f || !f->Paginas().empty())
        return;
    f->CriarToolButton(QStringLiteral("Aba Anterior"), QStringLiteral("Ir para Aba Anterior"), 226,
                       [f] { f->PaginaAnterior(); }, QStringLiteral("Ctrl+Left"));
    f->CriarToolButton(QStringLiteral("Proxima Aba"), QStringLiteral("Ir para Próxima Aba"), 227,
                       [f] { f->ProximaPagina(); }, QStringLiteral("Ctrl+Right"));
    for (const TVexaDMTabelaCtbPat::TPapel &p : TVexaDMTabelaCtbPat::Papeis())
        new THistoricoHelper(&dm, TnFraCtrlDBHistorio::Controle(form, QLatin1String(p.Complemento)),
                             QLatin1String(p.Historico), p.Marcadores);
    f->CamposFixos = {QStringLiteral("CONTACTB"), QStringLiteral("CODIGOESTAB")};
    for (const TVexaDMTabelaCtbPat::TAba &aba : TVexaDMTabelaCtbPat::Abas()) {
        TnPaginaModelo *pagina = f->CriarPagina(QString::fromUtf8(aba.Caption));
        QString ultimo;
        bool primeiro = true;
        for (const TVexaDMTabelaCtbPat::TPapel &p : TVexaDMTabelaCtbPat::Papeis()) {
            if (qstrcmp(p.Aba, aba.Grupo) != 0)
                continue;
            for (const char *campo : {p.Conta, p.Historico, p.Complemento}) {
                f->MoverCampo(QLatin1String(campo), pagina);
                if (primeiro)
                    f->AddGrupo(QLatin1String(aba.Grupo), QString::fromUtf8(aba.Titulo), QLatin1String(campo));
                primeiro = false;
                ultimo = QLatin1String(campo);
            }
        }
        // Leaving the tab's last field goes to the next tab, after the field's own step.
        TnDefinicaoCampo &d = dm.Definir(ultimo);
        d.DefIntExit = [alvo = QPointer<TnFormModelo>(f), proprio = d.DefIntExit](TnField *campo) {
            if (proprio)
                proprio(campo);
            if (alvo)
                alvo->ProximaPagina();
        };
    }
});
